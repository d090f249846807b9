// A tool tip in the running program: the cursor resting a tenth of a second on the in-level
// panel's pause button shows the pack's tip beside it; moving off closes it. Shot
// build/test-out/tool_tip_pause.png.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "windows/GamePanel.h"
#include "windows/ToolTipsWindow.h"

namespace {

// The tip is checked at three moments on one running program: just after the pointer arrives,
// after a longer rest, and after it has left.
TEST(ToolTipTest, ARestOnThePauseButtonShowsItsTip) {
  moru_harness::CHarness harness("tool_tip");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n"))
      << harness.Failure();
  const zelgame::CGUIBaseObject* pause = Interface::CGamePanel::Instance()->GetChild(L"BtnPause");
  ASSERT_NE(pause, nullptr);
  // Panel positions have their origin at the centre of the 1366 by 900 display with Z up, so half
  // of each size is added and Z is flipped.
  const double x = pause->GetPosition3D().x + 683.0, y = 450.0 - pause->GetPosition3D().z;
  char line[200];
  // The pointer comes from 30 pixels to the left, then rests for 4 frames, about 0.07 s, which is
  // still under the tenth of a second.
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 2\n0 move %.1f %.1f\n0 frames 4\n", x - 30, y, x, y);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::Instance();
  ASSERT_NE(tips, nullptr);
  EXPECT_FALSE(tips->IsShown()) << "not before a tenth of a second";
  // Twelve more frames bring the rest to about 0.27 s, past the delay.
  for (int i = 0; i < 12; ++i) {
    harness.Frame();
    const auto* h = Interface::CGamePanel::Instance()->GetHovered();
    std::fprintf(stderr, "DEBUG hovered %ls %g state %d\n", h && h->GetName() ? h->GetName() : L"-", Interface::CGamePanel::Instance()->GetHoverTime(), Interface::CGamePanel::Instance()->GetState());
  }
  ASSERT_TRUE(harness.Run("0 frames 20\n0 shot tool_tip_pause\n")) << harness.Failure();
  EXPECT_TRUE(tips->IsShown());
  EXPECT_EQ(tips->GetKey(), L"t_BtnPause");
  EXPECT_EQ(harness.DumpWindow("ToolTipsWindow", "LblText").text, "Back to the island map");
  // Half a second of frames after the move leaves the tip time to close before the last check.
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 30\n", x + 200, y + 200);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  EXPECT_FALSE(tips->IsShown()) << "moved off";
}

}  // namespace
