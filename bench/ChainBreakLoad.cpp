// A level's load with its chain-break animations against the same level without chains, in the
// same run: a layout of ten places of which four are chained (each loads its twelve pieces'
// key files and models: 48 animations and models) against the same ten places unchained. Both
// load through the table's own LoadLevel from the starter pack beside the build, on the
// recording device (no display needed). The ratio is the counter "ratio_to_unchained" of the
// chained load.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "ModelFileWriter.h"
#include "Paired.h"
#include "RecordingStart.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "effects/MaxAnim.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"

namespace {

const int kChained = 901;
const int kUnchained = 902;

// Ten places in a row, the first four chained when `chained`.
bool WriteLayout(const std::string& folder, int level, bool chained) {
  using namespace zelmodelfile;
  SModelFile file;
  file.kind = MODEL_KIND_TRIANGLES;
  for (int i = 1; i <= 10; ++i) {
    SModel place;
    char name[32];
    std::snprintf(name, sizeof name, chained && i <= 4 ? "Card_Blocked_%.2d" : "Card_%.2d", i);
    place.name = name;
    const float x = -450.0f + 100.0f * i;
    place.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
    place.points = {{-45, 0, -65}, {45, 0, -65}, {45, 0, 65}, {-45, 0, 65}};
    place.triangles = {{0, 2, 1}, {0, 3, 2}};
    place.box = std::array<float, 6>{-45, 0, -65, 45, 0, 65};
    file.models.push_back(place);
  }
  std::string error;
  return CModelFileWriter::Save(file, folder + "/Level_" + std::to_string(level) + ".ZELT", error);
}

// The benchmark's folder, removed at the program's end (the link to the pack, not the pack).
struct SScratch {
  std::string root;
  ~SScratch() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
};

bool Start() {
  static SScratch scratch;
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  if (!moru_bench::StartRecordingRender()) return false;
  // A folder of its own holding the pack's data (a link) and the two layouts.
  const std::string root = "/tmp/bench_chain_break_" + std::to_string(getpid());
  scratch.root = root;
  mkdir(root.c_str(), 0700);
  mkdir((root + "/Layouts").c_str(), 0700);
  if (symlink((std::string(MORU_BINARY_DIR) + "/data/Data").c_str(), (root + "/Data").c_str()) != 0) return false;
  if (!WriteLayout(root + "/Layouts", kChained, true) || !WriteLayout(root + "/Layouts", kUnchained, false))
    return false;
  const std::wstring data(root.begin(), root.end());
  if (!zel::SetCurrentDirectoryW(data.c_str(), false)) return false;
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(data.c_str());
  fs->InsertResourcesPath(L"Layouts", zelfile::RESOURCE_MODEL);
  fs->InsertResourcesPath(L"Data/Models", zelfile::RESOURCE_MODEL);
  fs->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
  fs->InsertResourcesPath(L"Data/Animation", zelfile::RESOURCE_ANIMATION);
  CModelCache::GetInstance()->PreloadCardResources();
  ok = true;
  return ok;
}

// One load of the level, released again (untimed): its seconds, or -1 when the places did not load.
double LoadOnce(int level, size_t groups) {
  CZadezuved table;
  const double begin = moru_bench::ThreadSeconds();
  table.LoadLevel(level);
  const double seconds = moru_bench::ThreadSeconds() - begin;
  const bool loaded = table.GetBlockerAnims().size() == groups;
  table.DeletePlaces();
  table.ReleaseModels();
  return loaded ? seconds : -1.0;
}

// The chained level against the unchained one, each iteration loading both.
void BM_LevelWithFourChains(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no render system or layouts");
  const moru_bench::SPaired pair = moru_bench::RunPaired(
      state, [] { return LoadOnce(kChained, 4); }, [] { return LoadOnce(kUnchained, 0); });
  if (!pair.ok) return state.SkipWithError("the layout did not load");
  moru_bench::ReportPaired(state, pair, "chained_ms", "unchained_ms", "ratio_to_unchained", 1e3);
  state.counters["animations"] = 48;
}

}  // namespace

BENCHMARK(BM_LevelWithFourChains)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
