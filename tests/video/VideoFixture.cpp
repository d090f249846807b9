/*
 * Keeps the state the video tests share: clip files made on demand, the log folder of the current
 * test and the global frame rate average. Clip() looks a name up in the option table, returns the
 * file if the clip folder already has it and otherwise runs the tool, so a second request costs no
 * tool run. CaptureLogs() has to come before MainLog() and VideoLog(), which return an empty
 * string until then.
 */
#include "VideoFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/AverageFPS.h"
#include "core/DebugLog.h"
#include "support/TestSupport.h"

namespace video_test {

namespace {
const std::map<std::string, std::string> kClips = {
    {"flat30", "--frames 30"},
    {"flat30_narrow", "--frames 30 --width 48"},
    {"flat30_low", "--frames 30 --height 32"},
    {"flat90", "--frames 90"},
    {"ramp30", "--frames 30 --content ramp"},
    {"ramp10", "--frames 10 --content ramp"},
    {"flat1", "--frames 1"},
    {"flat10", "--frames 10"},
    {"fps100", "--frames 10 --fps 100"},
    {"vorbis", "--frames 30 --vorbis"},
    {"audio", "--frames 30 --audio-only"},
    {"huge", "--frames 2 --announce-mb 300 300"},
    {"fps_slow", "--frames 3 --announce-fps 30 0xFFFFFFFF"},
    {"fps_fast", "--frames 3 --announce-fps 0xFFFFFFFF 1"},
    {"granule_max", "--frames 3 --last-granule 0x7FFFFFFFFFFFFFFF"},
    {"p420", "--frames 2 --pixfmt 420 --chroma-split"},
    {"p422", "--frames 2 --pixfmt 422 --chroma-split"},
    {"p444", "--frames 2 --pixfmt 444 --chroma-split"},
    {"flat480", "--frames 30 --width 480 --height 320"},
    {"ramp480", "--frames 30 --width 480 --height 320 --content ramp"},
    {"noise480", "--frames 10 --width 480 --height 320 --content noise"},
};

moru_test::CScratchDir& ClipDir() {
  static moru_test::CScratchDir dir("video_clips");
  return dir;
}

std::unique_ptr<moru_test::CScratchDir> g_logs;
}  // namespace

std::string Clip(const std::string& name) {
  auto it = kClips.find(name);
  if (it == kClips.end()) {
    ADD_FAILURE() << "no clip " << name;
    return "";
  }
  const std::string path = ClipDir() / (name + ".ogv");
  if (moru_test::FileExists(path)) return path;
  const std::string command = std::string(ZELCLIP_PATH) + " --out '" + path + "' " + it->second;
  if (moru_test::RunTool(command) != 0) {
    ADD_FAILURE() << command;
    return "";
  }
  return path;
}

std::wstring WideClip(const std::string& name) { return moru_test::Wide(Clip(name)); }

void CaptureLogs() {
  g_logs = std::make_unique<moru_test::CScratchDir>("video_logs_" + moru_test::CurrentTestName());
  zelcore::InitDebugSystem("", moru_test::Wide(g_logs->Path()).c_str(), L"log.html");
  zelcore::InitDebugSystem("V", moru_test::Wide(g_logs->Path()).c_str(), L"videolog.html");
}

std::string MainLog() { return g_logs ? moru_test::ReadFile(*g_logs / "log.html") : ""; }
std::string VideoLog() { return g_logs ? moru_test::ReadFile(*g_logs / "videolog.html") : ""; }

void SetAverageFps(int fps) {
  // A fresh average, so frames pushed earlier do not weigh in. For 30 the frame time is 1/30.5 s:
  // the half keeps the rate midway between whole numbers, where float error cannot tip a truncated
  // result to 29.
  zelcore::GlobalAverageFPSDestroy();
  zelcore::CAverageFPS* average = zelcore::CGlobalAverageFPSGetInstance();
  // Past the outlier filter: a burst longer than four frames is let in.
  for (int i = 0; i < 64; ++i) average->PushTimeFrame(1.0f / (static_cast<float>(fps) + 0.5f));
}

int FlatGrey(int n) {
  // Frame 1 has luma 23: 7 * 9535.988 is cut to 66751, and the shift by 13 leaves 8. Frame 31
  // gives 252, and frame 32 is black again.
  const int luma = 16 + 7 * (n % 32);
  return static_cast<int>(static_cast<int>((luma - 16) * 9535.988) >> 13);
}

}  // namespace video_test
