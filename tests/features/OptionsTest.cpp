// The options window in the running program: a real drag of the music slider sets the music
// group at once and Escape takes it back, the close button hides the window; Apply after a click
// on the full-screen box asks for the render re-initialisation and the program comes back in
// full screen at the desktop's size, the choice stored in the player. Shots
// build/test-out/options_open.png and options_full_screen.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "gui/GUICheckBox.h"
#include "gui/GUISlayder.h"
#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/PlayerManager.h"
#include "windows/OptionsMenu.h"

namespace {

using moru_harness::FramesUntil;

// Pushes the window on the stack and runs up to 60 frames until it is fully open, so callers never
// click on it halfway through its opening. Null means either that there is no window or that it
// did not open in time. Failure goes back as a value because gtest's ASSERT macros work only in
// functions that return void.
Interface::COptionsMenu* OpenOptions(moru_harness::CHarness& harness) {
  Interface::COptionsMenu* options = Interface::COptionsMenu::Instance();
  if (!options) return nullptr;
  CWindowStack::GetInstance()->PushTop(options);
  if (!FramesUntil(harness, 60, [&] { return options->GetState() == Interface::CAnimatedWindow::kOpen; })) return nullptr;
  return options;
}

// Design units to the harness's pointer coordinates (the origin at the view's centre).
void At(const zelmath::Vec3<float>& p, double& x, double& y) {
  // The pointer's y grows downwards while z grows upwards, hence the subtraction: the design point
  // x -100, z 50 becomes pointer 583, 400.
  x = p.x + 683.0;
  y = 450.0 - p.z;
}

// Presses and releases at the control's position, moved sideways by dx. The frames between the
// steps let the program see the move, the press and the release separately. True means only that
// the script ran; callers check the control's reaction themselves.
bool Click(moru_harness::CHarness& harness, const zelgame::CGUIBaseObject* control, double dx = 0.0) {
  double x, y;
  At(control->GetPosition3D(), x, y);
  char line[200];
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n", x + dx, y);
  return harness.Run(line);
}

TEST(OptionsTest, ADragIsHeardAtOnceEscapeTakesItBackTheCloseHides) {
  moru_harness::CHarness harness("options");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n")) << harness.Failure();
  Interface::COptionsMenu* options = OpenOptions(harness);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(harness.Run("0 frames 5\n0 shot options_open\n")) << harness.Failure();
  auto* music = dynamic_cast<zelgame::CGUISlayder*>(options->GetChild(L"SlayderMusik"));
  ASSERT_NE(music, nullptr);
  // The drag distance and the restored values below all count from a full slider.
  ASSERT_FLOAT_EQ(music->GetPoint(), 1.0f);
  double x, y;
  At(music->GetBegunok()->GetPosition3D(), x, y);
  char line[400];
  // The script ends without releasing the button, so the checks that follow read the volume in the
  // middle of the drag.
  std::snprintf(line, sizeof line,
                "0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 move %.1f %.1f\n0 frames 2\n0 move %.1f %.1f\n0 frames 2\n",
                x, y, x - 100, y, x - 225, y);
  ASSERT_TRUE(harness.Run(line)) << harness.Failure();
  // Kept now because Escape later puts the slider back to 1.
  const float dragged = music->GetPoint();
  for (const wchar_t* name : {L"SlayderSound", L"SlayderSreda"})
    EXPECT_FLOAT_EQ(dynamic_cast<zelgame::CGUISlayder*>(options->GetChild(name))->GetPoint(), 1.0f) << "only the music slider moves";
  // 225 units to the left take the slider from 1 to 0.25, which makes the full travel 300 units: 1
  // - 225 / 300 = 0.25. The tolerance of 0.02 allows about 6 units.
  EXPECT_NEAR(dragged, 0.25f, 0.02f) << "the thumb follows the pointer";
  const std::string sound = "Click";
  EXPECT_NEAR(harness.DumpSound(sound)["musicGroup"], dragged, 1e-4) << "heard while the button is still down";
  EXPECT_NEAR(harness.DumpSound(sound)["soundGroup"], 1.0, 1e-4);
  // The button goes up before Escape (key 27), so the restored value is not overwritten by a drag
  // still in progress.
  ASSERT_TRUE(harness.Run("0 up\n0 frames 2\n0 key 27 down\n0 frames 1\n0 key 27 up\n0 frames 2\n")) << harness.Failure();
  EXPECT_NEAR(harness.DumpSound(sound)["musicGroup"], 1.0, 1e-4) << "Escape restores the player's volume";
  EXPECT_FLOAT_EQ(music->GetPoint(), 1.0f);
  EXPECT_EQ(options->GetState(), Interface::CAnimatedWindow::kOpen) << "Escape keeps the window";
  // The close button: hidden.
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  ASSERT_TRUE(Click(harness, options->GetChild(L"BtnClose"))) << harness.Failure();
  // Waits for the window to leave the stack, not just for its state to change.
  ASSERT_TRUE(FramesUntil(harness, 60, [&] { return !CWindowStack::GetInstance()->Contains(options); }));
  // The drag that was taken back left no trace in the player's stored volume.
  EXPECT_FLOAT_EQ(CPlayerManager::GetInstance()->GetCurrentPlayer().musicVolume, 1.0f);

}

TEST(OptionsTest, ApplyWithTheFullScreenBoxComesBackInFullScreenAtTheDesktopSize) {
  moru_harness::CHarness harness("options_full");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n")) << harness.Failure();
  Interface::COptionsMenu* options = OpenOptions(harness);
  ASSERT_NE(options, nullptr);
  auto* box = dynamic_cast<zelgame::CGUICheckBox*>(options->GetChild(L"CheckFull"));
  ASSERT_NE(box, nullptr);
  // One click flips the box, so it has to start at 0 for the click below to choose full screen.
  ASSERT_EQ(box->GetCheck(), 0) << "the harness runs windowed";
  ASSERT_TRUE(Click(harness, box)) << harness.Failure();
  EXPECT_EQ(box->GetCheck(), 1);
  EXPECT_EQ(options->GetFullScreenChoice(), 1);
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  ASSERT_TRUE(Click(harness, options->GetChild(L"BtnApply"))) << harness.Failure();
  // Leaving the open state is enough here; the wait for the device comes next.
  ASSERT_TRUE(FramesUntil(harness, 10, [&] { return options->GetState() != Interface::CAnimatedWindow::kOpen; }))
      << "Apply hides the window";
  // The log line is awaited before the game state, so that the state check below cannot pass
  // before the re-initialisation has happened.
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return harness.LogCount("Game ReInit Ok!.") > 0; })) << "state 19 re-creates the device";
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return gCurrentGameState == kGameStateMaps; }));
  ASSERT_TRUE(harness.Run("0 frames 30\n0 shot options_full_screen\n")) << harness.Failure();
  int width = 0, height = 0;
  EXPECT_FALSE(harness.ReadBack(width, height).empty());
  // The size is written out, so the test passes only where full screen comes up at 1920 by 1080.
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1080);
  const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  EXPECT_EQ(player.fullScreen, 1);
  EXPECT_EQ(player.displayWidth, 1920);
  EXPECT_EQ(player.displayHeight, 1080);
}

}  // namespace
