// Screen modes and display changes of the whole application on the display (Xvfb): started
// from the pack beside the program with a scratch application-data folder, full screen on the
// desktop. A swap with no full-screen mode, a device reset forced to fail, the retry that
// brings the previous mode back, display-change messages and the check after a resume.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "core/DebugLog.h"
#include "core/WindowSystemWinPC.h"
#include "interface/LoadProgress.h"
#include "platform/os/WindowOs.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "support/TestSupport.h"

namespace {

// Runs the whole application against a scratch data folder and checks how its screen mode, render
// device, window and saved settings move together. The fixture starts the application in full
// screen for each test. The tests then drive it through window messages, mode swaps and injected
// device failures, and read the outcome from global parameters, the log and the settings file. The
// application is a shared instance, so the environment and working folder must be in place before
// it initialises, and teardown destroys it before the next test.
const std::string kSaveFolder = "/Orvelle Games/Lanternfall";

class ScreenModeTest : public ::testing::Test {
 protected:
  // The order matters: the scratch files and environment variables exist before PrepareProcess and
  // Init run, and the working folder is the program's own, because Init gets relative file names.
  // A fatal assertion here skips the test body, but TearDown still runs.
  void SetUp() override {
    // The test's name goes into the scratch folder's name, so tests don't share settings or logs.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_scratch = std::make_unique<moru_test::CScratchDir>("screenmode_" + name);
    moru_test::MakeDirs(*m_scratch / "xdg");
    // OpenAL Soft's null driver lets the application start on a machine with no sound device.
    moru_test::WriteFile(*m_scratch / "alsoft.conf", "[general]\ndrivers=null\n");
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_cwd = cwd;
    setenv("XDG_DATA_HOME", (*m_scratch / "xdg").c_str(), 1);
    setenv("ALSOFT_CONF", (*m_scratch / "alsoft.conf").c_str(), 1);
    const std::string program = LANTERNFALL_PATH;
    // Cuts the program path at its last slash, so "/a/b/game" gives "/a/b".
    ASSERT_EQ(chdir(program.substr(0, program.rfind('/')).c_str()), 0);
    PrepareProcess();
    m_app = CGameApp::GetInstance();
    ASSERT_EQ(m_app->Init(L"gameini.xml", L"Data/Xml/fps.xml"), 1) << Log();
    // The tests count on starting in full screen: the first swap in each goes to a window.
    ASSERT_EQ(gInitParams.FullScreen, 1);
  }
  void TearDown() override {
    CGameApp::DestroyInstance();
    zelcore::StopAllDebugLogs();
    unsetenv("XDG_DATA_HOME");
    unsetenv("ALSOFT_CONF");
    // Empty when SetUp failed before it recorded the folder, and then there is nothing to go back
    // to.
    if (!m_cwd.empty()) {
      EXPECT_EQ(chdir(m_cwd.c_str()), 0);
    }
  }
  std::string Save() const { return *m_scratch / "xdg" + kSaveFolder; }
  std::string Log() const { return moru_test::ReadFile(Save() + "/log.html"); }
  std::string Settings() const { return moru_test::ReadFile(Save() + "/gameini.xml"); }
  // Rereads the log on each call, so counts taken before and after a step can be compared. The
  // search resumes one character past each hit, so overlapping matches count too.
  int LogCount(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  zelcore::CRenderSystemWinPC* Render() const { return zelcore::CGlobalRenderSystemGetInstance2(); }
  bool WindowFullScreen() const { return zelcore::CGlobalWindowSystemGetInstance2()->IsFullScreen(); }

  std::unique_ptr<moru_test::CScratchDir> m_scratch;
  std::string m_cwd;
  CGameApp* m_app = nullptr;
};

// The swap is refused with -1 when neither global holds a usable mode, and window, renderer and
// settings file must all stay windowed. Once a mode is found again, the same call succeeds without
// a restart.
TEST_F(ScreenModeTest, WithoutAFullScreenModeNothingChangesAndTheNextPressTriesAgain) {
  ASSERT_EQ(m_app->ChangeScreenModeSwapWindowedFullscreen(), 1);
  ASSERT_EQ(gInitParams.FullScreen, 0);
  const std::string windowed = Settings();
  // Both modes are cleared, since leaving either filled could still give the swap something to
  // use.
  gFullScreenModeInUse = SAppDisplayMode();
  gBestFullScreenMode = SAppDisplayMode();
  // 13 is the carriage return character, which is how Windows reports Alt+Enter in this message.
  EXPECT_EQ(m_app->WindowProc(nullptr, WM_SYSCOMMAND, SC_KEYMENU, 13), 0) << "Alt+Enter";
  EXPECT_EQ(m_app->ChangeScreenModeSwapWindowedFullscreen(), -1);
  // One line from the key press and one from the direct call.
  EXPECT_EQ(LogCount("Can not run in fullscreen mode"), 2);
  EXPECT_EQ(gInitParams.FullScreen, 0);
  EXPECT_EQ(Render()->GetFullScreen(), 0);
  EXPECT_FALSE(WindowFullScreen());
  EXPECT_EQ(Settings(), windowed);
  EXPECT_EQ(m_app->RunActivePass(), 1);

  FindBestModeForDesktop();
  EXPECT_EQ(m_app->ChangeScreenModeSwapWindowedFullscreen(), 1);
  EXPECT_EQ(gInitParams.FullScreen, 1);
  EXPECT_EQ(gInitParams.Width, gDesktopSize.x);
  EXPECT_EQ(gFullScreenModeInUse.Width, gDesktopSize.x) << "kept for the next swap";
  EXPECT_TRUE(WindowFullScreen());
  EXPECT_EQ(m_app->RunActivePass(), 1);
}

// Zero means the device reset failed, as distinct from -1 for no mode and 1 for success. The
// settings text is compared whole, so a single changed key would show.
TEST_F(ScreenModeTest, AFailedResetAnswersZeroAndSavesNoKeys) {
  const std::string before = Settings();
  // Only one reset is made to fail, and it must be armed before the swap that uses it up.
  ASSERT_TRUE(zeld3d9::FailNextResets(Render()->GetDevice(), 1));
  EXPECT_EQ(m_app->ChangeScreenModeSwapWindowedFullscreen(), 0);
  EXPECT_EQ(LogCount("CGameAppWinPC::ReInitRender. Re init render system."), 1) << Log();
  EXPECT_EQ(LogCount("CGameAppWinPC::ChangeScreenModeSwapWindowedFullscreen. ReInitRender."), 1);
  EXPECT_EQ(LogCount("ChangeScreenModeSwapWindowedFullscreen. [OK]!"), 0);
  EXPECT_EQ(Settings(), before) << "no video keys saved";
}

TEST_F(ScreenModeTest, WithRetryAFailedReInitBringsThePreviousModeBack) {
  // A copy, because ReInitRender works on the global parameters and the test needs the old values
  // to compare with.
  const zelcore::SDevInitParams previous = gInitParams;
  gRequestedParams = previous;
  gRequestedParams.FullScreen = 0;
  gRequestedParams.Width = 1366;
  gRequestedParams.Height = 900;
  ASSERT_TRUE(zeld3d9::FailNextResets(Render()->GetDevice(), 1));
  // The answer is still 0 although the old mode comes back: it reports on the requested mode. Just
  // one failure is armed, so the reset back to the previous mode can go through.
  EXPECT_EQ(m_app->ReInitRender(&gRequestedParams, 1, 1, 1, 0), 0);
  EXPECT_EQ(LogCount("CGameAppWinPC::ReInitRender. Re init render system."), 1) << Log();
  EXPECT_EQ(gInitParams.FullScreen, previous.FullScreen);
  EXPECT_EQ(gInitParams.Width, previous.Width);
  EXPECT_EQ(gInitParams.Height, previous.Height);
  EXPECT_EQ(Render()->GetFullScreen(), 1);
  EXPECT_TRUE(WindowFullScreen());
  EXPECT_TRUE(m_app->IsTaskbarImageMode());
  EXPECT_EQ(m_app->RunActivePass(), 1);
}

// A message carrying the held desktop size leaves both counters and the log alone, while a
// different size raises each counter by one. The next active pass handles the pending change and
// sets both back to 0.
TEST_F(ScreenModeTest, ADisplayChangeOfTheHeldSizeIsIgnored) {
  const int32_t checks = m_app->GetDisplayCheckCount();
  // The message carries the colour depth in its first parameter and packs the width into the low
  // word and the height into the high word of the second.
  m_app->WindowProc(nullptr, WM_DISPLAYCHANGE, 32, MAKELPARAM(gDesktopSize.x, gDesktopSize.y));
  EXPECT_EQ(m_app->GetDisplayChangeMessages(), 0);
  EXPECT_EQ(m_app->GetDisplayCheckCount(), checks);
  EXPECT_EQ(LogCount("WM_DISPLAYCHANGE"), 0);

  m_app->WindowProc(nullptr, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  EXPECT_EQ(m_app->GetDisplayChangeMessages(), 1);
  EXPECT_EQ(m_app->GetDisplayCheckCount(), checks + 1);
  EXPECT_EQ(LogCount("WM_DISPLAYCHANGE w = 1280 h = 1024"), 1);
  // The next frame takes the desktop over again and repairs the display.
  gStartDesktopSize = SSize2i{1280, 1024};
  EXPECT_EQ(m_app->RunActivePass(), 1);
  EXPECT_EQ(m_app->GetDisplayChangeMessages(), 0);
  EXPECT_EQ(m_app->GetDisplayCheckCount(), 0);
  EXPECT_EQ(LogCount("CorrectDisplaySettings. iMessageChangeDisplaySetting > 0"), 1);
  EXPECT_EQ(gStartDesktopSize.x, gDesktopSize.x) << "recorded again";
  EXPECT_EQ(LogCount("CGameAppWinPC::CorrectDisplaySettings. OK!"), 1);
}

TEST_F(ScreenModeTest, AResumeRecreatesOnlyOnAMismatch) {
  // The count of this log line stands for the number of window re-creations. It is compared with
  // an earlier count, since start-up or a swap may have written it already.
  const std::string reinit = "CWindowSystemWinPC::ReInit. Beg";
  const int before = LogCount(reinit);
  IDirect3DDevice9* device = Render()->GetDevice();
  m_app->RequestDisplayCheck();
  EXPECT_EQ(m_app->CorrectDisplaySettings(), 1);
  EXPECT_EQ(LogCount(reinit), before) << "the parameters still fit: nothing re-created";
  EXPECT_EQ(Render()->GetDevice(), device);

  ASSERT_EQ(m_app->ChangeScreenModeSwapWindowedFullscreen(), 1);
  ASSERT_EQ(gInitParams.Width, 1366);
  // Counted after the swap, so that only the re-creation caused by the wrong width below is
  // measured.
  const int windowed = LogCount(reinit);
  // The window no longer has the size the desktop calls for.
  gInitParams.Width = 1200;
  m_app->RequestDisplayCheck();
  // The width was forced to 1200, so the check finds a mismatch, re-creates the window once and
  // brings back 1366, which also reaches the settings file.
  EXPECT_EQ(m_app->CorrectDisplaySettings(), 1);
  EXPECT_EQ(LogCount(reinit), windowed + 1);
  EXPECT_EQ(gInitParams.Width, 1366);
  EXPECT_NE(Settings().find("<Width Value=\"1366\""), std::string::npos);
  EXPECT_EQ(m_app->RunActivePass(), 1);
}

TEST_F(ScreenModeTest, ClosingTheWindowWhileLoadingStopsOnlyTheLoadingScreen) {
  ASSERT_NE(gLoadProgress, nullptr);
  EXPECT_TRUE(gLoadProgress->Step(false));
  // The loading step pumps the window's messages: the close reaches the window procedure.
  zelos::InjectWindowClose();
  // The result is ignored here because this step is the one that takes in the close. The step
  // after it must report the stop.
  gLoadProgress->Step(false);
  EXPECT_FALSE(gLoadProgress->Step(false)) << "stopped";
  EXPECT_FALSE(m_app->IsExitRequested());
  EXPECT_NE(zelcore::CGlobalWindowSystemGetInstance2()->GetHWND(), nullptr) << "the window stays";
}

}  // namespace
