// The start screen of the running program: a real click anywhere enters the opening story
// scene (1001), and the game's release leaves no window in the window stack.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"

namespace {

using moru_harness::CHarness;

TEST(StartScreenTest, ARealClickMakesTheOpeningStoryCurrentAndReleaseEmptiesTheStack) {
  {
    CHarness harness("start_screen_click");
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    // The 1366 by 900 window shows the design height whole: the logo's frame moves up by
    // (900 - 768) / 2 and still lies whole on the screen, its top edge (orange) just below
    // the window's, the backdrop (blue) above it.
    ASSERT_TRUE(harness.Run("0 move 100 800\n0 frames 20\n0 shot harness_start_screen\n")) << harness.Failure();
    const uint32_t frameTop = harness.PixelRgb(683, 17), above = harness.PixelRgb(683, 5);
    EXPECT_GT(frameTop >> 16, 0xB4u) << std::hex << frameTop;
    EXPECT_GT((frameTop >> 8) & 0xFF, 0x78u) << std::hex << frameTop;
    EXPECT_LT(frameTop & 0xFF, 0x64u) << std::hex << frameTop;
    EXPECT_GT(above & 0xFF, (above >> 16) + 20) << std::hex << above;
    ASSERT_TRUE(harness.Run("0 frames 2\n0 dump scene\n"
                            "0 move 400 300\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 2\n"
                            "0 dump scene\n"))
        << harness.Failure();
    ASSERT_EQ(harness.Dumps().size(), 2u);
    EXPECT_NE(harness.Dumps()[0]["id"], 1001.0) << harness.Dumps()[0].Line();
    EXPECT_EQ(harness.Dumps()[1]["id"], 1001.0) << harness.Dumps()[1].Line();
  }
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->Update(0, 0.0f, nullptr), 0) << "a released window left in the stack";
}

}  // namespace
