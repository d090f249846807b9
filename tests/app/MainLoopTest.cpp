// The main loop's frame arithmetic, activation and the window procedure, on an application with
// a fake clock and without a window.
#include <vector>

#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "core/InputMouseWinPC.h"
#include "platform/os/InputOs.h"
#include "support/TestSupport.h"

namespace {

// Replaces the application's hooks with recorders, so a test can drive the real loop pass and
// window procedure and then read what they called. Update, Render, Pause and UnPause report
// success with 1; OnClose gives whatever answer the test has set.
class CTestApp : public CGameApp {
 public:
  CTestApp() { TheFrameLimiter().Stop(); }
  int Update(float dt) override {
    steps.push_back(dt);
    return 1;
  }
  int Render(float) override { return 1; }
  void UpdateInfoLabel() override { ++infoLabels; }
  // The comma operator counts the call and then returns 1, whatever the count is.
  int Pause() override { return ++pauses, 1; }
  int UnPause(bool unfreeze) override { return unpauses.push_back(unfreeze), 1; }
  int OnClose() override { return allowClose; }
  void SendPointer(const zelcore::SUpdatePointerInfo& info) override { pointers.push_back(info); }
  void EndStart() { m_starting = 0; }
  // Goes through the command text, which must be set before ExecuteCommand reads it.
  void LimiterOff() { gCommandString = L"fpslimit off", ExecuteCommand(); }

  std::vector<float> steps;
  int infoLabels = 0;
  int pauses = 0;
  // Keeps the argument of each call, so one comparison checks both how often the game resumed and
  // with which value.
  std::vector<bool> unpauses;
  int allowClose = 1;
  std::vector<zelcore::SUpdatePointerInfo> pointers;
};

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppSettings();
    m_app.LimiterOff();
  }
  // Declared before the application, so the fake clock is in place when the application is built
  // and outlives it.
  moru_test::CFakeClock m_clock;
  CTestApp m_app;
};

TEST_F(MainLoopTest, LongFramesAreClampedAndTheSecondKeepsItsFraction) {
  m_clock.Advance(0.2);
  ASSERT_EQ(m_app.RunActivePass(), 1);
  EXPECT_FLOAT_EQ(m_app.GetLastFrameTime(), 0.2f) << "the average gets the measured time";
  ASSERT_EQ(m_app.steps.size(), 1u);
  EXPECT_FLOAT_EQ(m_app.steps[0], 0.05f) << "updates get at most 0.05 s";
  EXPECT_EQ(m_app.infoLabels, 0);
  // The seconds add up to 0.2 + 2.1 = 2.3. The whole seconds are dropped and 0.3 stays, and the
  // label is updated once although two seconds went by.
  m_clock.Advance(2.1);
  m_app.RunActivePass();
  EXPECT_NEAR(m_app.GetSecondsThisSecond(), 0.3f, 1e-4);
  EXPECT_EQ(m_app.infoLabels, 1);
  EXPECT_EQ(m_app.GetFramesThisSecond(), 0);
}

// Minimising pauses, and the lost focus that follows adds no second pause. Regained focus alone
// does not resume a window that is still minimised; the first restore does, and the repeated one
// finds nothing to resume.
TEST_F(MainLoopTest, MinimiseAndRestorePauseOnceAndResumeOnce) {
  m_app.EndStart();
  m_app.WindowProc(nullptr, WM_SIZE, SIZE_MINIMIZED, 0);
  m_app.WindowProc(nullptr, WM_ACTIVATEAPP, FALSE, 0);
  m_app.WindowProc(nullptr, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(m_app.pauses, 1);
  EXPECT_TRUE(m_app.unpauses.empty());
  m_app.WindowProc(nullptr, WM_SIZE, SIZE_RESTORED, 0);
  m_app.WindowProc(nullptr, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(m_app.pauses, 1);
  EXPECT_EQ(m_app.unpauses, std::vector<bool>{true});
}

TEST_F(MainLoopTest, WindowProcedureAnswers) {
  m_app.EndStart();
  m_app.allowClose = 0;
  EXPECT_EQ(m_app.WindowProc(nullptr, WM_CLOSE, 0, 0), 1) << "a refused close";
  EXPECT_FALSE(m_app.IsExitRequested());
  m_app.allowClose = 1;
  EXPECT_EQ(m_app.WindowProc(nullptr, WM_CLOSE, 0, 0), -1);
  EXPECT_TRUE(m_app.IsExitRequested());
  // The 13 is the character code of Enter, which the system sends along with the key-menu command.
  EXPECT_EQ(m_app.WindowProc(nullptr, WM_SYSCOMMAND, SC_KEYMENU, 13), 0) << "Alt+Enter opens no menu";
  EXPECT_EQ(m_app.WindowProc(nullptr, WM_SYSKEYDOWN, VK_F10, 0), 0);
  // The wheel distance sits in the high word as 65416 and has to be read as signed to give -120.
  // It arrives in x with y at 0, so the cursor position 5, 6 is not passed on.
  m_app.WindowProc(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(5, 6));
  m_app.WindowProc(nullptr, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
  // Also shows that the close and key messages above sent no pointer event; it must hold before
  // the entries are indexed.
  ASSERT_EQ(m_app.pointers.size(), 2u);
  EXPECT_EQ(m_app.pointers[0].id, 7u);
  EXPECT_EQ(m_app.pointers[0].x, -120);
  EXPECT_EQ(m_app.pointers[0].y, 0);
  EXPECT_EQ(m_app.pointers[0].flags, 1);
  EXPECT_EQ(m_app.pointers[1].id, 1u);
  EXPECT_EQ(m_app.pointers[1].x, 10);
  EXPECT_EQ(m_app.pointers[1].y, 20);
}

TEST_F(MainLoopTest, TheSecondPressOfAQuickPairIsAPress) {
  // Down, up, then the double-click message the window class asks for: two presses each.
  const struct {
    UINT down, up, dblclk;
    uint32_t id;
  } buttons[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 8u},
                 {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 1u},
                 {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 2u}};
  for (const auto& b : buttons) {
    // The application is shared by the three buttons, so events of the previous one must not
    // count.
    m_app.pointers.clear();
    for (UINT message : {b.down, b.up, b.dblclk, b.up}) m_app.WindowProc(nullptr, message, 0, MAKELPARAM(30, 40));
    ASSERT_EQ(m_app.pointers.size(), 4u) << b.id;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(m_app.pointers[i].id, b.id);
      // Flag 1 is a press and 2 a release, so the four messages must give 1, 2, 1, 2, with the
      // double click at index 2 as a press.
      EXPECT_EQ(m_app.pointers[i].flags, i % 2 == 0 ? 1 : 2) << b.id << " event " << i;
      EXPECT_EQ(m_app.pointers[i].x, 30);
    }
  }
}

// EndStart is not called here, so the application still counts as starting. The answer is 0,
// unlike the 1 or -1 of a started one, and allowClose is still 1, so no refusal keeps the exit
// from being requested.
TEST_F(MainLoopTest, CloseWhileStartingOnlyStopsTheLoadingScreen) {
  EXPECT_EQ(m_app.WindowProc(nullptr, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(m_app.IsExitRequested());
}

}  // namespace
