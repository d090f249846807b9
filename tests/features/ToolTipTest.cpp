// The help pages window in the running program: the cursor resting a tenth of a second on its
// right arrow shows the pack's tip beside it, moving off closes it; a click on the arrow turns
// the page, the pictures cut by the window's mask mid-turn. Shots
// build/test-out/help_tip.png and help_turn.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "gui/GUILabel.h"
#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "windows/ToolTipsWindow.h"
#include "windows/TutorialWindow.h"

namespace {

using moru_harness::FramesUntil;

TEST(ToolTipTest, ARestOnTheHelpArrowShowsItsTipAndAClickTurnsThePage) {
  moru_harness::CHarness harness("help_tip");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n")) << harness.Failure();
  Interface::CTutorialWindow* help = Interface::CTutorialWindow::Instance();
  ASSERT_NE(help, nullptr);
  CWindowStack::GetInstance()->PushTop(help);
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return help->GetState() == Interface::CAnimatedWindow::kOpen; }));
  const zelgame::CGUIBaseObject* right = help->GetChild(L"BtnRightMini");
  ASSERT_NE(right, nullptr);
  const double x = right->GetPosition3D().x + 683.0, y = 450.0 - right->GetPosition3D().z;
  char line[200];
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 2\n0 move %.1f %.1f\n0 frames 4\n", x - 10, y, x, y);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::Instance();
  ASSERT_NE(tips, nullptr);
  EXPECT_FALSE(tips->IsShown()) << "not before a tenth of a second";
  ASSERT_TRUE(FramesUntil(harness, 30, [&] { return tips->IsShown(); }));
  ASSERT_TRUE(harness.Run("0 frames 20\n0 shot help_tip\n")) << harness.Failure();
  EXPECT_EQ(tips->GetKey(), L"t_BtnRightMini");
  EXPECT_EQ(harness.DumpWindow("ToolTipsWindow", "LblText").text, "Next page");
  // Moving off the arrow closes the tip.
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 30\n", x - 300, y + 150);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  EXPECT_FALSE(tips->IsShown());
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 1\n", x, y);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  EXPECT_EQ(help->GetTargetPage(), 1) << "the click turns the page";
  ASSERT_TRUE(FramesUntil(harness, 30, [&] { return help->GetTurnProgress() >= 0.45f; }));
  ASSERT_TRUE(harness.Run("0 shot help_turn\n")) << harness.Failure();
  // The incoming page is cut where the mask's window ends (230 units right of the centre): the
  // frame's night blue there shows beyond it, the page within it.
  const int row = 450 - 40;
  const uint32_t frame = 0x1C2A4D;
  EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(683 + 240, row), frame)) << std::hex << harness.PixelRgb(683 + 240, row);
  EXPECT_FALSE(moru_harness::NearRgb(harness.PixelRgb(683 + 220, row), frame)) << std::hex << harness.PixelRgb(683 + 220, row);
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return help->GetTargetPage() < 0; }));
  EXPECT_EQ(help->GetCurrentPage(), 1);
  auto* number = dynamic_cast<zelgame::CGUILabel*>(help->GetChild(L"LblNumber"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(std::wstring(number->GetText()), L"2/15");
}

}  // namespace
