// The software tween of a frame animation: the player's blend of two frames of 2,001 vertices
// (positions and normals through the vertex buffers' locks, materials, alpha) against a plain
// loop blending the same two arrays into a third, in one loop, alternating, each timed on its
// own. The figure that matters is the ratio (counter). Runs on the recording device: no display.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "RecordingStart.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"

namespace {

const int kTriangles = 667;  // 2,001 vertices a frame

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Two frames of a strip of triangles, the second moved and its normals turned.
zelmodelfile::SModel Frame(const char* name, float shift) {
  zelmodelfile::SModel model;
  model.name = name;
  for (int i = 0; i < kTriangles * 3; ++i) {
    zelmodelfile::SModelVertex v;
    v.x = float(i / 3) + shift, v.y = float(i % 3) * shift, v.z = float(i % 3);
    v.nx = shift, v.ny = 1, v.nz = 0;
    model.vertices.push_back(v);
  }
  zelmodelfile::SModelSubMesh sub;
  sub.triangleCount = kTriangles;
  model.subMeshes = {sub};
  return model;
}

class CTweenedAnimation : public zelgame::CModelAnimation3D {
 public:
  // The blend at weight w of the first play's two frames.
  void Tween(float w) {
    zelgame::SInfoPlayAnimModel& first = m_playList.front();
    first.FrameTime = w * first.FrameDuration;
    UpdateBlendMesh(first);
  }
  bool Ready() const { return !m_playList.empty() && !m_playList.front().BlendMesh.Empty(); }
};

struct SFixture {
  bool ready = false;
  CTweenedAnimation player;
  SFixture() {
    if (!moru_bench::StartRecordingRender()) return;
    const std::string folder = "/tmp/bench_frametween_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    zelcore::InitDebugSystem("", std::wstring(folder.begin(), folder.end()).c_str(), L"log.html");
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(std::wstring(folder.begin(), folder.end()).c_str());
    zelmodelfile::SModelFile file;
    file.models = {Frame("a", 0.0f), Frame("b", 1.0f)};
    std::string error;
    if (!zelmodelfile::CModelFileWriter::Save(file, folder + "/frames.zelm", error)) return;
    const std::string xml = "<A><Animation Name=\"t\" FileModel=\"frames.zelm\"><Cadr NameModel=\"a\" MinTime=\"1000\"/>"
                            "<Cadr NameModel=\"b\" MinTime=\"1000\"/></Animation></A>";
    FILE* out = std::fopen((folder + "/t.xml").c_str(), "wb");
    if (!out) return;
    std::fwrite(xml.data(), 1, xml.size(), out);
    std::fclose(out);
    const std::string path = folder + "/t.xml";
    if (!zelgame::CGlobalModelAnimationManagerGetInstance()->LoadAnimations(std::wstring(path.begin(), path.end()).c_str()))
      return;
    if (!player.LoadAnimation(L"t", 0x10001)) return;
    player.PlayBlendLoop(L"t", true, false, 0.0f, nullptr, nullptr);
    ready = player.Ready();
  }
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

void BM_SoftwareTweenAgainstPlainLoop(benchmark::State& state) {
  SFixture& f = Fixture();
  if (!f.ready) return state.SkipWithError("no recording render system or no animation");
  const size_t floats = size_t(kTriangles) * 3 * 6;
  std::vector<float> a(floats), b(floats), d(floats);
  for (size_t i = 0; i < floats; ++i) a[i] = float(i), b[i] = float(i) * 0.5f + 1.0f;
  double engine = 0, plain = 0;
  float w = 0.0f;
  for (auto _ : state) {
    w = w < 0.9f ? w + 0.1f : 0.0f;
    const double t0 = Now();
    f.player.Tween(w);
    const double t1 = Now();
    for (size_t i = 0; i < floats; ++i) d[i] = a[i] * (1.0f - w) + b[i] * w;
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
    const double t2 = Now();
    engine += t1 - t0;
    plain += t2 - t1;
  }
  const double n = double(state.iterations());
  state.counters["tween_us"] = engine * 1e6 / n;
  state.counters["loop_us"] = plain * 1e6 / n;
  state.counters["ratio"] = engine / plain;
}
BENCHMARK(BM_SoftwareTweenAgainstPlainLoop);

}  // namespace

BENCHMARK_MAIN();
