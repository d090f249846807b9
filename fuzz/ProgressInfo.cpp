// Feeds arbitrary bytes to the load-timing tracker as its "progressInfo" record: the tracker
// loads it, answers a run of steps (a clock that moves 7 ms a read), and writes this run's
// record. Every answer must be a share (a finite percentage, not negative) or the -100 of a
// step too close to the last, and the written file must hold exactly one little-endian float
// a step, the times the tracker noted.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interface/ProgressTracker.h"
#include "platform/os/Counter.h"
#include "support/FuzzInput.h"

namespace {

int64_t g_ticks = 0;
int64_t SevenMilliseconds(void*) { return g_ticks += 7; }

struct SFolders {
  SFolders() {
    const std::string base = "/tmp/fuzz_progressinfo_" + std::to_string(getpid());
    mkdir(base.c_str(), 0755);
    save = base + "/save";
    app = base + "/app";
    mkdir(save.c_str(), 0755);
    mkdir(app.c_str(), 0755);
    moru_fuzz::OpenLogs("progressinfo", false);
    zelos::SetCounterSource(&SevenMilliseconds, nullptr, 1000);
  }
  std::string save, app;
};

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SFolders folders;
  const std::string file = folders.save + "/progressInfo";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  ProgressTracker tracker(std::wstring(folders.save.begin(), folders.save.end()),
                          std::wstring(folders.app.begin(), folders.app.end()));
  tracker.Load();
  const size_t steps = std::min<size_t>(tracker.GetPreviousTimes().size() + 3, 400);
  for (size_t i = 0; i < steps; ++i) {
    const float share = tracker.GetProgress();
    if (share != -100.0f && (!std::isfinite(share) || share < 0.0f)) std::abort();
  }
  tracker.Save();
  const std::string written = ReadAll(file);
  const std::vector<float>& times = tracker.GetCurrentTimes();
  if (written.size() != times.size() * 4) std::abort();
  for (size_t i = 0; i < times.size(); ++i) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(written.data()) + 4 * i;
    const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    if (std::memcmp(&value, &times[i], 4) != 0) std::abort();
  }
  return 0;
}
