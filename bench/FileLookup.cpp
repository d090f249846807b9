// Opening a file through the file system against the C library, in the same run: a warm
// OpenFS plus a full read of a 4 KiB disk file whose name on disk has capitals (found under a
// resource folder by its lower-case name) against fopen plus fread of the exact disk name; in a
// folder of 5,000 entries, an open right after the engine wrote another file in that folder
// against a warm open there; and a file another process adds, which must be found at the first
// request. The figures that matter are the ratios (counters).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/FileWinPC.h"

namespace {

const size_t kFileBytes = 4096;
const int kCrowd = 5000;

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

bool WriteFile(const std::string& path, size_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::vector<char> data(bytes, 'x');
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

// A game folder with data/Textures/Stone_Big.DAT and a crowded folder data/Crowd/ of 5,000
// files, configured as the game does (application root, data root, a resource folder a type).
struct SFixture {
  std::string root;
  bool ready = false;

  SFixture() {
    root = "/tmp/moru_filebench_" + std::to_string(getpid());
    const std::string data = root + "/Data";
    if (std::system(("mkdir -p '" + data + "/Textures' '" + data + "/Crowd'").c_str()) != 0) return;
    if (!WriteFile(data + "/Textures/Stone_Big.DAT", kFileBytes)) return;
    for (int i = 0; i < kCrowd; ++i) {
      if (!WriteFile(data + "/Crowd/Entry_" + std::to_string(i) + ".DAT", i == 0 ? kFileBytes : 16)) return;
    }
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(Wide(root + "/").c_str());
    fs->SetRootDataPath(L"data/");
    fs->InsertResourcesPath(L"textures/", 2);
    fs->InsertResourcesPath(L"crowd/", 32);
    ready = true;
  }
  ~SFixture() {
    zelfile::GlobalFileSystemDestroy();
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

bool ReadThrough(zelfile::CFileWinPC& file, const wchar_t* name, DWORD mask, std::vector<char>& buffer) {
  if (!file.OpenFS(name, 0, true, mask)) return false;
  const DWORD n = file.Read(buffer.data(), 1, DWORD(buffer.size()));
  file.Close();
  return n == buffer.size();
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both sides in one loop, alternating, each timed on its own.
void BM_OpenFSAgainstFopen(benchmark::State& state) {
  if (!Fixture().ready) return state.SkipWithError("no scratch folder");
  const std::string path = Fixture().root + "/Data/Textures/Stone_Big.DAT";
  std::vector<char> buffer(kFileBytes);
  zelfile::CFileWinPC file;
  ReadThrough(file, L"stone_big.dat", 2, buffer);
  double engine = 0, plain = 0;
  for (auto _ : state) {
    const double t0 = Now();
    if (!ReadThrough(file, L"stone_big.dat", 2, buffer)) return state.SkipWithError("OpenFS failed");
    const double t1 = Now();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size())
      return state.SkipWithError("fopen failed");
    std::fclose(f);
    const double t2 = Now();
    engine += t1 - t0;
    plain += t2 - t1;
    benchmark::DoNotOptimize(buffer.data());
  }
  const double n = double(state.iterations());
  state.counters["openfs_us"] = engine * 1e6 / n;
  state.counters["fopen_us"] = plain * 1e6 / n;
  state.counters["ratio"] = engine / plain;
}
BENCHMARK(BM_OpenFSAgainstFopen);

// In the crowded folder: warm opens of one file while the folder stays as it is (after a pause
// long enough for any listing to count as settled), then the same open right after each time
// the engine wrote a new file into the folder (the write not timed). The written files are
// removed at the end.
void BM_CrowdedOpenAfterWrite(benchmark::State& state) {
  if (!Fixture().ready) return state.SkipWithError("no scratch folder");
  std::vector<char> buffer(kFileBytes);
  zelfile::CFileWinPC file, writer;
  const std::string crowd = Fixture().root + "/Data/Crowd/";
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ReadThrough(file, L"entry_0.dat", 32, buffer);
  const int kWarm = 2000;
  const double w0 = Now();
  for (int i = 0; i < kWarm; ++i) {
    if (!ReadThrough(file, L"entry_0.dat", 32, buffer)) return state.SkipWithError("OpenFS failed");
  }
  const double warm = (Now() - w0) / kWarm;
  double afterWrite = 0;
  int n = 0;
  for (auto _ : state) {
    const std::wstring written = Wide(crowd + "written_" + std::to_string(n++) + ".tmp");
    if (!writer.Open(written.c_str(), 3, 2) || writer.Write("data", 1, 4) != 4)
      return state.SkipWithError("the engine could not write");
    writer.Close();
    const double t0 = Now();
    if (!ReadThrough(file, L"entry_0.dat", 32, buffer)) return state.SkipWithError("OpenFS failed");
    afterWrite += Now() - t0;
  }
  afterWrite /= double(state.iterations());
  state.counters["warm_us"] = warm * 1e6;
  state.counters["after_write_us"] = afterWrite * 1e6;
  state.counters["ratio"] = afterWrite / warm;
  std::system(("rm -f '" + crowd + "'written_*.tmp").c_str());
}
BENCHMARK(BM_CrowdedOpenAfterWrite)->Iterations(500)->Unit(benchmark::kMicrosecond);

// Another process adds a file with capitals to the crowded folder; the engine's first request
// for it must find it. Counts the requests that did not.
void BM_FileAddedByAnotherProcess(benchmark::State& state) {
  if (!Fixture().ready) return state.SkipWithError("no scratch folder");
  std::vector<char> buffer(16);
  zelfile::CFileWinPC file;
  const std::string crowd = Fixture().root + "/Data/Crowd/";
  ReadThrough(file, L"entry_1.dat", 32, buffer);
  int n = 0, missed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "Added_" + std::to_string(n++) + ".DAT";
    if (std::system(("printf 0123456789abcdef > '" + crowd + name + "'").c_str()) != 0)
      return state.SkipWithError("the other process failed");
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::wstring wide = Wide(lower);
    state.ResumeTiming();
    if (!ReadThrough(file, wide.c_str(), 32, buffer)) ++missed;
  }
  state.counters["missed"] = missed;
  std::system(("rm -f '" + crowd + "'Added_*.DAT").c_str());
}
BENCHMARK(BM_FileAddedByAnotherProcess)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
