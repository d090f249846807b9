// The os layer's process facts: the program's path, the application-data folder, device caps
// and frame metrics, thread affinity and termination signals.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/ProcessOs.h"
#include "platform/os/UnpinnedScope.h"
#include "render/RenderSystemWinPC.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"
#include "support/TestSupport.h"
#include "engine-window/GameWindow.h"

namespace {

class CEnvironment {
 public:
  CEnvironment(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~CEnvironment() {
    if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
    else unsetenv(m_name.c_str());
  }

 private:
  std::string m_name, m_old;
  bool m_had = false;
};

TEST(ProcessOsTest, ProgramPathAndApplicationDataFolder) {
  std::wstring program;
  ASSERT_TRUE(zelos::GetProgramPath(program));
  EXPECT_NE(moru_test::Narrow(program).find("/test_engine-window"), std::string::npos);

  moru_test::CScratchDir dir("appdata");
  std::wstring folder;
  {
    CEnvironment xdg("XDG_DATA_HOME", (dir / "xdg/deep").c_str());
    ASSERT_TRUE(zelos::GetAppDataFolder(folder, true));
    EXPECT_EQ(moru_test::Narrow(folder), dir / "xdg/deep");
    EXPECT_TRUE(moru_test::FileExists(dir / "xdg/deep")) << "made when missing";
  }
  {
    CEnvironment xdg("XDG_DATA_HOME", "relative/not/used");
    CEnvironment home("HOME", dir.Path().c_str());
    ASSERT_TRUE(zelos::GetAppDataFolder(folder, false));
    EXPECT_EQ(moru_test::Narrow(folder), dir / ".local/share");
  }
}

TEST(ProcessOsTest, ScreenIsTakenAtNinetySixDotsPerInch) {
  HDC dc = zelos::GetDC(zelos::GetDesktopWindow());
  EXPECT_EQ(zelos::GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(zelos::GetDeviceCaps(dc, LOGPIXELSY), 96);
  int w = 0, h = 0;
  if (zelos::GetDesktopSize(&w, &h)) {
    EXPECT_EQ(zelos::GetDeviceCaps(dc, HORZRES), w);
    EXPECT_EQ(zelos::GetDeviceCaps(dc, VERTRES), h);
  }
  EXPECT_EQ(zelos::ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(zelos::GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  EXPECT_EQ(zelos::GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(zelos::GetSystemMetrics(SM_CYFRAME), 4);
}

TEST(ProcessOsTest, OnlyThePinnedThreadKeepsOneProcessor) {
  const uint64_t before = zelos::GetThreadProcessorMask(0);
  ASSERT_TRUE(zelos::PinMainThreadToFirstProcessor());
  const uint64_t pinned = zelos::GetThreadProcessorMask(0);
  EXPECT_EQ(__builtin_popcountll(pinned), 1);
  EXPECT_NE(pinned & before, 0u) << "the first processor of the process's own set";
  uint64_t worker = 0;
  std::thread([&worker] {
    zelos::ApplySavedAffinityToThisThread();
    worker = zelos::GetThreadProcessorMask(0);
  }).join();
  EXPECT_EQ(worker, before);
  // A thread started without the call inherits the pin until the layer gives the mask back.
  std::thread outside([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
  zelos::ReleaseOtherThreadsAffinity();
  EXPECT_EQ(zelos::GetThreadProcessorMask(0), pinned);
  outside.join();
}

// The process's whole processor mask, as a thread of the layer takes it: the pin lasts for the
// process, and an earlier test of the program may have made it already.
uint64_t WholeMask() {
  uint64_t whole = 0;
  std::thread([&whole] {
    zelos::ApplySavedAffinityToThisThread();
    whole = zelos::GetThreadProcessorMask(0);
  }).join();
  return whole;
}

// The name a thread gave itself, for the failure message.
std::string ThreadName(int id) {
  return moru_test::ReadFile("/proc/self/task/" + std::to_string(id) + "/comm");
}

TEST(ProcessOsTest, AnUnpinnedScopeLendsThePinnedThreadTheWholeMaskUntilTheOutermostEnds) {
  if (zelos::GetPinnedThreadId() == 0) {
    zelos::CUnpinnedScope beforeAnyPin;
    EXPECT_FALSE(beforeAnyPin.Active());
    ASSERT_TRUE(zelos::PinMainThreadToFirstProcessor());
  }
  const uint64_t whole = WholeMask();
  const uint64_t pinned = zelos::GetThreadProcessorMask(0);
  {
    zelos::CUnpinnedScope outer;
    EXPECT_TRUE(outer.Active());
    EXPECT_EQ(zelos::GetThreadProcessorMask(0), whole);
    {
      zelos::CUnpinnedScope inner;
      EXPECT_EQ(zelos::GetThreadProcessorMask(0), whole);
    }
    EXPECT_EQ(zelos::GetThreadProcessorMask(0), whole) << "the outer scope still holds";
    uint64_t started = 0;
    std::thread([&started] { started = zelos::GetThreadProcessorMask(0); }).join();
    EXPECT_EQ(started, whole) << "a thread started in the scope inherits the whole mask";
  }
  EXPECT_EQ(zelos::GetThreadProcessorMask(0), pinned);
  // On another thread a scope changes nothing.
  std::thread([whole] {
    zelos::ApplySavedAffinityToThisThread();
    zelos::CUnpinnedScope other;
    EXPECT_FALSE(other.Active());
    EXPECT_EQ(zelos::GetThreadProcessorMask(0), whole);
  }).join();
  EXPECT_EQ(zelos::GetThreadProcessorMask(0), pinned);
}

// The program's order: the main thread is pinned before the window, the render device and the
// sound exist. The renderer still makes its pool from every processor, every thread the
// libraries started runs on the whole mask, and the main thread stays on its one processor.
TEST(ProcessOsTest, LibrariesStartedAfterThePinGetEveryProcessor) {
  REQUIRE_DISPLAY();
  const uint64_t whole = WholeMask();
  const int processors = __builtin_popcountll(whole);
  const std::vector<int> threadsBefore = zelos::GetProcessThreadIds();
  ASSERT_TRUE(zelos::PinMainThreadToFirstProcessor());
  const uint64_t pinned = zelos::GetThreadProcessorMask(0);

  HWND window = nullptr;
  zelcore::CInputMouseWinPC* mouse = nullptr;
  zelcore::CInputKeyboardWinPC* keyboard = nullptr;
  moru_test::OpenInputWindow(L"Pinned", 320, 240, &window, &mouse, &keyboard);
  ASSERT_FALSE(HasFatalFailure());
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  zelcore::SDevInitParams params;
  params.Width = 320;
  params.Height = 240;
  params.Format = 1095;
  params.BackBufferCount = 1;
  HWND hwnd = window;
  const bool made = render && render->Init(&hwnd, params) == S_OK;
  zelgame::CGlobalGameSoundSystemGetInstance()->Init(5, nullptr);

  const std::vector<int> threads = zelos::GetProcessThreadIds();
  const int self = zelos::GetPinnedThreadId();
  for (int id : threads) {
    // The threads the libraries started here (an earlier test of the program may have left its
    // own, started while it held the pin).
    if (id == self || std::find(threadsBefore.begin(), threadsBefore.end(), id) != threadsBefore.end()) continue;
    EXPECT_EQ(zelos::GetThreadProcessorMask(id), whole) << "thread " << id << " " << ThreadName(id);
  }
  EXPECT_EQ(zelos::GetThreadProcessorMask(0), pinned);
  // The software renderer keeps one worker a processor; the pinned thread alone would get none.
  // (Its workers are made once a process: counted only where this test starts the renderer.)
  if (made && processors >= 2 && !std::getenv("LP_NUM_THREADS") && threadsBefore.size() == 1) {
    EXPECT_GE(threads.size(), threadsBefore.size() + size_t(std::min(processors, 4)));
  }

  zelcore::GlobalRenderSystemDestroy();
  zelgame::GlobalGameSoundSystemDestroy();
  zelsound::GlobalSoundSystemDestroy();
  moru_test::CloseInputWindow();
  ASSERT_TRUE(made) << "no render device on the display";
}

TEST(ProcessOsTest, TerminationSignalsAreTakenOnceAsACloseRequest) {
  zelos::DeliverTerminationSignalsAsClose();
  EXPECT_FALSE(zelos::TakeTerminationSignal());
  raise(SIGTERM);
  EXPECT_TRUE(zelos::TakeTerminationSignal());
  EXPECT_FALSE(zelos::TakeTerminationSignal());
}

}  // namespace
