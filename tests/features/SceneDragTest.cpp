// Dragging the island map in the running program with real button and motion events: scene 1
// is 300 units wider than the view on each side. Until the tutorial is done nothing moves;
// then the drag stops at the scroll limits, and a drag of more than 40 summed units keeps its
// release from counting as a click.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace {

using moru_harness::CHarness;
using moru_harness::NearRgb;
using moru_harness::SDump;

const uint32_t kIsland = 0xC08030;

TEST(SceneDragTest, TheIslandMapMovesOnlyAfterTheTutorialAndStopsAtItsLimits) {
  CHarness harness("scene_drag");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n"
                          "0 frames 2\n"
                          "0 dump scene\n"
                          // Before the tutorial is done: pressed, moved 400 units, let go.
                          "0 move 683 450\n0 frames 1\n0 down\n0 frames 1\n"
                          "0 move 883 450\n0 frames 1\n0 move 1083 450\n0 frames 1\n0 up\n0 frames 1\n"
                          "0 dump scene\n"
                          "0 console tutor\n0 frames 1\n"
                          // 400 units to the right: held at the upper limit.
                          "0 move 683 450\n0 frames 1\n0 down\n0 frames 1\n"
                          "0 move 883 450\n0 frames 1\n0 move 1083 450\n0 frames 1\n"
                          "0 dump scene\n0 up\n0 frames 1\n0 dump scene\n0 shot harness_drag_right\n"))
      << harness.Failure();
  ASSERT_EQ(harness.Dumps().size(), 4u);
  const SDump& start = harness.Dumps()[0];
  EXPECT_EQ(start["id"], 1.0);
  EXPECT_FLOAT_EQ(float(start["lower30"]), -300.0f);
  EXPECT_FLOAT_EQ(float(start["upper30"]), 300.0f);
  EXPECT_FLOAT_EQ(float(start["world30"]), 0.0f);
  EXPECT_FLOAT_EQ(float(harness.Dumps()[1]["world30"]), 0.0f) << "no drag before the tutorial: " << harness.Dumps()[1].Line();
  EXPECT_EQ(harness.Dumps()[2]["dragging"], 1.0) << harness.Dumps()[2].Line();
  EXPECT_FLOAT_EQ(float(harness.Dumps()[2]["world30"]), 300.0f) << harness.Dumps()[2].Line();
  EXPECT_FLOAT_EQ(float(harness.Dumps()[3]["world30"]), 300.0f);
  EXPECT_EQ(harness.Dumps()[3]["dragging"], 0.0);
  // The scene's left edge lies on the picture's first column.
  for (int y : {10, 450, 890}) EXPECT_TRUE(NearRgb(harness.PixelRgb(0, y), kIsland)) << std::hex << harness.PixelRgb(0, y);

  // 800 units back: held at the lower limit, the right edge on the last column.
  ASSERT_TRUE(harness.Run("0 move 1083 450\n0 frames 1\n0 down\n0 frames 1\n"
                          "0 move 683 450\n0 frames 1\n0 move 283 450\n0 frames 1\n0 up\n0 frames 1\n"
                          "0 dump scene\n0 shot harness_drag_left\n"))
      << harness.Failure();
  EXPECT_FLOAT_EQ(float(harness.Dumps().back()["world30"]), -300.0f) << harness.Dumps().back().Line();
  for (int y : {10, 450, 890}) EXPECT_TRUE(NearRgb(harness.PixelRgb(1365, y), kIsland)) << std::hex << harness.PixelRgb(1365, y);

  // One held step 30 units from the press: 30 summed, the release stays a click. Two: 60.
  ASSERT_TRUE(harness.Run("0 move 683 450\n0 frames 1\n0 down\n0 frames 1\n"
                          "0 move 713 450\n0 frames 1\n0 up\n0 frames 1\n0 dump scene\n0 dump mouse\n"
                          "0 frames 2\n"
                          "0 move 683 450\n0 frames 1\n0 down\n0 frames 1\n"
                          "0 move 713 450\n0 frames 1\n0 frames 1\n0 up\n0 frames 1\n0 dump scene\n0 dump mouse\n"))
      << harness.Failure();
  const size_t n = harness.Dumps().size();
  const SDump& shortDrag = harness.Dumps()[n - 4];
  const SDump& shortMouse = harness.Dumps()[n - 3];
  const SDump& longDrag = harness.Dumps()[n - 2];
  const SDump& longMouse = harness.Dumps()[n - 1];
  EXPECT_NEAR(shortDrag["dragDistance"], 30.0, 1e-3) << shortDrag.Line();
  EXPECT_EQ(shortMouse["released"], 1.0) << shortMouse.Line();
  EXPECT_NEAR(longDrag["dragDistance"], 60.0, 1e-3) << longDrag.Line();
  EXPECT_EQ(longMouse["released"], 0.0) << longMouse.Line();
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

}  // namespace
