// The catalogue particle system on the recording device against a plain loop doing the same
// arithmetic, in the same run: two emitters of 1,000 live quad particles each in one particle
// system, updated once a frame (each particle's timeline set to its age, its scale and alpha
// interpolated between two keys, the motion step under force and drag) and written as six
// 24-byte vertices into the system's vertex buffer, locked per emitter; against a plain loop
// over 2,000 records doing the same interpolation, the same motion step and the same vertex
// writes into an array of the same layout.
//
// Figure: "ratio" is the particle system's time over the plain loop's, both timed in the
// thread's processor seconds in turns of alternating order (bench/Paired.h).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Paired.h"
#include "core/FileSystemWinPC.h"
#include "particles/catalogue/BaseParamInitEmiter.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace {

const int kPerEmitter = 1000;
const float kFrame = 1.0f / 60.0f;

// One burst of 1,000 in the first frame, then nothing for a long while; particles live 1,000 s
// with scale and alpha moving from their start values toward their one key.
const char kCatalogue[] = R"(<Emiters><EmiterParameters Name="Bench">
  <Add b="1000"><Impulse x="30" z="30" b="1"/></Add>
  <Move>
    <Emiter>
      <Start><Sila z="-10"/><KS b="0.01"/></Start>
      <Time b="0.001"><Add Name="Default"/></Time><Time b="100000"/>
    </Emiter>
    <Particles>
      <Start><Scale b="1"/><Alpha b="1"/></Start>
      <Time b="1000"><Scale b="2" inter="1"/><Alpha b="0" inter="1"/></Time>
    </Particles>
  </Move>
</EmiterParameters></Emiters>)";

std::unique_ptr<zelgame::CParticleSystem> g_system;

bool Prepare() {
  if (g_system) return true;
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  static int window = 0;
  HWND hwnd = reinterpret_cast<HWND>(&window);
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  if (!render || render->Init(&hwnd, params) < 0) return false;
  const std::string folder = "/tmp/bench_catalogue_" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  std::FILE* out = std::fopen((folder + "/Emiters.xml").c_str(), "wb");
  if (!out) return false;
  std::fwrite(kCatalogue, 1, sizeof(kCatalogue) - 1, out);
  std::fclose(out);
  const std::wstring root(folder.begin(), folder.end());
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(root.c_str());
  if (CGlobalParticleEmiterStateManagerGetInstance()->Load(L"Emiters.xml") != 1) return false;
  g_system = std::make_unique<zelgame::CParticleSystem>();
  if (!g_system->Init(2 * kPerEmitter)) return false;
  zelgame::CBaseParamInitEmiter emiter;
  emiter.stateName = L"Bench";
  emiter.maxCount = kPerEmitter;
  emiter.rect.Set(-1, 1, 1, -1);
  for (int i = 0; i < 2; ++i)
    if (g_system->AddEmiter(&emiter, 0) < 0) return false;
  g_system->Update(kFrame, nullptr);
  return true;
}

// The plain loop's particle and vertex.
struct SPlain {
  float x, y, z, vx, vy, vz, age, scale, alpha;
};
struct SVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// The same work as the emitters: the two tracks' interpolation at the age, the motion step,
// six vertices.
void PlainFrame(std::vector<SPlain>& particles, std::vector<SVertex>& vertices) {
  const float fx = 0, fy = 0, fz = -10, drag = 0.01f;
  SVertex* out = vertices.data();
  for (SPlain& p : particles) {
    p.age += kFrame;
    float d = (1000.0f - p.age) / 1000.0f;
    if (d > 1) d = 1;
    p.scale = (1 - d) * 2.0f + d * 1.0f;
    p.alpha = (1 - d) * 0.0f + d * 1.0f;
    p.vx += (fx - p.vx * drag) * kFrame;
    p.vy += (fy - p.vy * drag) * kFrame;
    p.vz += (fz - p.vz * drag) * kFrame;
    p.x += p.vx * kFrame;
    p.y += p.vy * kFrame;
    p.z += p.vz * kFrame;
    const uint32_t colour = 0x00FFFFFFu | (static_cast<uint32_t>(static_cast<int>(p.alpha * 255) & 0xFF) << 24);
    const float l = p.x - p.scale, r = p.x + p.scale, t = p.z + p.scale, b = p.z - p.scale;
    *out++ = SVertex{l, p.y, t, colour, 0, 1};
    *out++ = SVertex{r, p.y, t, colour, 0, 1};
    *out++ = SVertex{l, p.y, b, colour, 0, 0};
    *out++ = SVertex{r, p.y, t, colour, 0, 1};
    *out++ = SVertex{r, p.y, b, colour, 0, 0};
    *out++ = SVertex{l, p.y, b, colour, 0, 0};
  }
}

void BM_CatalogueAgainstPlainLoop(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("the recording device or the catalogue could not be prepared");
    return;
  }
  std::vector<SPlain> plain(2 * kPerEmitter, SPlain{0, 0, 0, 30, 0, 30, 0, 1, 1});
  std::vector<SVertex> vertices(plain.size() * 6);
  const moru_bench::SPaired pair = moru_bench::RunPaired(
      state,
      [&] {
        const double start = moru_bench::ThreadSeconds();
        g_system->Update(kFrame, nullptr);
        return moru_bench::ThreadSeconds() - start;
      },
      [&] {
        const double start = moru_bench::ThreadSeconds();
        PlainFrame(plain, vertices);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
        return moru_bench::ThreadSeconds() - start;
      });
  if (g_system->GetVerticesWritten() != 2 * kPerEmitter * 6) {
    state.SkipWithError("the emitters did not keep their particles");
    return;
  }
  moru_bench::ReportPaired(state, pair, "system_us", "plain_us", "ratio", 1e6);
}
BENCHMARK(BM_CatalogueAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
