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
#include <string>

#include "ModelFileWriter.h"
#include "RecordingStart.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "effects/MaxAnim.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"

namespace {

const int kChained = 901;
const int kUnchained = 902;
double g_unchainedSeconds = 0.0;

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

bool Start() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  if (!moru_bench::StartRecordingRender()) return false;
  // A folder of its own holding the pack's data (a link) and the two layouts.
  const std::string root = "/tmp/bench_chain_break_" + std::to_string(getpid());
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

// Loads the level and releases it again; the seconds of each load.
void Load(benchmark::State& state, int level, size_t groups, double& secondsPerLoad) {
  if (!Start()) return state.SkipWithError("no render system or layouts");
  double seconds = 0.0;
  for (auto _ : state) {
    CZadezuved table;
    const auto begin = std::chrono::steady_clock::now();
    table.LoadLevel(level);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (table.GetBlockerAnims().size() != groups) return state.SkipWithError("the layout did not load");
    state.PauseTiming();
    table.DeletePlaces();
    table.ReleaseModels();
    state.ResumeTiming();
  }
  secondsPerLoad = seconds / double(state.iterations());
}

void BM_LevelUnchained(benchmark::State& state) { Load(state, kUnchained, 0, g_unchainedSeconds); }

void BM_LevelWithFourChains(benchmark::State& state) {
  double seconds = 0.0;
  Load(state, kChained, 4, seconds);
  if (g_unchainedSeconds > 0.0) state.counters["ratio_to_unchained"] = seconds / g_unchainedSeconds;
  state.counters["animations"] = 48;
}

}  // namespace

BENCHMARK(BM_LevelUnchained)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithFourChains)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
