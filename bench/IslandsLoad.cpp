// The islands information's Load of the starter pack's sixty levels against the same pack cut
// to its first island's twenty, in the same run: both read Data/Info/IslandsInfo.xml and load
// every level's table (deck file and layout) through the manager's own Load, from the pack in
// the build tree on the recording device (no display needed). The ratio is the counter
// "ratio_to_twenty" of the sixty-level load; "levels" is what each load read.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "Paired.h"
#include "RecordingStart.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "table/ModelCache.h"

namespace {

std::string g_root;

// A pack folder whose Data links every folder of the built pack's but Info, which holds the
// islands file given (and the pack's other Info files).
bool MakePack(const std::string& folder, const std::string& islands) {
  const std::string data = std::string(MORU_BINARY_DIR) + "/data/Data";
  if (mkdir(folder.c_str(), 0700) != 0 || mkdir((folder + "/Data").c_str(), 0700) != 0 ||
      mkdir((folder + "/Data/Info").c_str(), 0700) != 0)
    return false;
  DIR* dir = opendir(data.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name == "Info") continue;
    if (symlink((data + "/" + name).c_str(), (folder + "/Data/" + name).c_str()) != 0) return false;
  }
  closedir(dir);
  if (DIR* info = opendir((data + "/Info").c_str())) {
    while (dirent* entry = readdir(info)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == "IslandsInfo.xml") continue;
      symlink((data + "/Info/" + name).c_str(), (folder + "/Data/Info/" + name).c_str());
    }
    closedir(info);
  }
  std::ofstream out(folder + "/Data/Info/IslandsInfo.xml");
  out << islands;
  return static_cast<bool>(out);
}

// The pack's islands file cut to its first island.
std::string FirstIslandOnly(const std::string& islands) {
  const size_t second = islands.find("<Island Id=\"2\"");
  const size_t end = islands.find("</MapIslands>");
  if (second == std::string::npos || end == std::string::npos) return std::string();
  return islands.substr(0, second) + islands.substr(end);
}

bool Start() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  if (!moru_bench::StartRecordingRender()) return false;
  std::ifstream in(std::string(MORU_BINARY_DIR) + "/data/Data/Info/IslandsInfo.xml");
  std::stringstream pack;
  pack << in.rdbuf();
  const std::string twenty = FirstIslandOnly(pack.str());
  if (twenty.empty()) return false;
  g_root = "/tmp/bench_islands_" + std::to_string(getpid());
  mkdir(g_root.c_str(), 0700);
  ok = MakePack(g_root + "/sixty", pack.str()) && MakePack(g_root + "/twenty", twenty);
  return ok;
}

// Enters the pack folder, as the game's start does.
void UsePack(const std::string& folder) {
  const std::wstring root(folder.begin(), folder.end());
  zelfile::GlobalFileSystemDestroy();
  CModelCache::DestroyInstance();
  zel::SetCurrentDirectoryW(root.c_str(), false);
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(root.c_str());
  fs->InsertResourcesPath(L"Data/Models", zelfile::RESOURCE_MODEL);
  fs->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
  fs->InsertResourcesPath(L"Data/Animation", zelfile::RESOURCE_ANIMATION);
  CModelCache::GetInstance()->PreloadCardResources();
}

// One load of a pack's islands file (the pack made current untimed): its seconds, or -1 when it
// did not load the `levels` levels.
double LoadOnce(const char* pack, int levels) {
  UsePack(g_root + "/" + pack);
  CPlayerManager::DestroyInstance();
  CIslandsInfoManager::DestroyInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const double begin = moru_bench::ThreadSeconds();
  const bool loaded = islands->Load();
  const double seconds = moru_bench::ThreadSeconds() - begin;
  int count = 0;
  for (int island = 1; island <= 3; ++island) count += islands->GetLevelCount(island);
  CIslandsInfoManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  return loaded && count == levels ? seconds : -1.0;
}

// Sixty levels against twenty, each iteration loading both.
void BM_IslandsSixtyLevels(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("no render system or pack folders");
  const moru_bench::SPaired pair =
      moru_bench::RunPaired(state, [] { return LoadOnce("sixty", 60); }, [] { return LoadOnce("twenty", 20); });
  if (!pair.ok) return state.SkipWithError("the islands file did not load");
  moru_bench::ReportPaired(state, pair, "sixty_ms", "twenty_ms", "ratio_to_twenty", 1e3);
}

}  // namespace

BENCHMARK(BM_IslandsSixtyLevels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
