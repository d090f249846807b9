// The switch between scenes in the running program: the island map entered without a fade,
// then "map" typed at the console. The pictures at the switch times 0.25, 0.5 and 0.75 and
// after it (build/test-out/harness_fade_*.png), and the ambient loops' OpenAL gains frame by
// frame at 1/60 s.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const double kPi = 3.14159265358979;

struct SColour {
  double r, g, b;
};
const SColour kIsland{192, 128, 48};  // scene 1's background

// The colour of a pixel of the last frame.
SColour PixelOf(CHarness& harness, int x, int y) {
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = harness.ReadBack(width, height);
  if (pixels.empty() || x >= width || y >= height) return SColour{-1, -1, -1};
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return SColour{double(pixels[at + 2]), double(pixels[at + 1]), double(pixels[at])};
}

::testing::AssertionResult Near(const SColour& got, const SColour& colour, double keep, double tolerance) {
  const SColour want{colour.r * keep, colour.g * keep, colour.b * keep};
  if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
      std::fabs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << got.r << "," << got.g << "," << got.b << " expected " << want.r
                                       << "," << want.g << "," << want.b;
}

// Two places of the picture that no window covers in the map state, and scene 0's sea there:
// darkened near the map's left edge, its plain blue on the right.
const int kSpots[2][2] = {{20, 450}, {1340, 450}};
const SColour kMap[2] = {{13, 30, 58}, {24, 54, 104}};

TEST(SceneSwitchTest, TheSwitchToTheWorldMapFadesThroughBlackAndCrossFadesTheLoops) {
  CHarness harness("scene_switch");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // A player past the tutorial: no overlay lies over the world map.
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  ASSERT_TRUE(harness.Run("0 startscene 1\n"
                          "0 dump sound Ambient_Island\n"
                          "0 frames 1\n"
                          "0 dump sound Ambient_Island\n"
                          "0.2 shot harness_fade_start\n"))
      << harness.Failure();
  // Entered without a fade: its loop plays at its table volume at once.
  ASSERT_EQ(harness.Dumps().size(), 2u);
  EXPECT_NEAR(harness.Dumps()[1]["gain"] / harness.Dumps()[1]["group"], 0.5, 1e-4) << harness.Dumps()[1].Line();
  EXPECT_EQ(harness.Dumps()[1]["playing"], 1.0);
  for (const auto& spot : kSpots) EXPECT_TRUE(Near(PixelOf(harness, spot[0], spot[1]), kIsland, 1.0, 3));

  // The console line reaches the scene in the next frame, whose update takes the first step.
  const size_t first = harness.Dumps().size();
  ASSERT_TRUE(harness.Run("0 console map\n")) << harness.Failure();
  const struct {
    int frame;
    const char* name;
  } marks[] = {{15, "harness_fade_25"}, {30, "harness_fade_50"}, {45, "harness_fade_75"}, {66, "harness_fade_after"}};
  int done = 0;
  for (const auto& mark : marks) {
    std::string script;
    for (; done < mark.frame; ++done) script += "0 frames 1\n0 dump scene\n0 dump sound Ambient_Island\n0 dump sound Ambient_Sea\n";
    script += std::string("0 shot ") + mark.name + "\n";
    ASSERT_TRUE(harness.Run(script)) << harness.Failure();
    const SDump& at = harness.Dumps()[harness.Dumps().size() - 3];
    const double t = at["switching"] != 0.0 ? at["switchTime"] : 1.0;
    const double keep = at["switching"] != 0.0 ? 1.0 - std::sin(kPi * t) : 1.0;
    for (int i = 0; i < 2; ++i) {
      const SColour& colour = at["id"] == 1.0 ? kIsland : kMap[i];
      EXPECT_TRUE(Near(PixelOf(harness, kSpots[i][0], kSpots[i][1]), colour, keep, 3)) << mark.name << " " << at.Line();
      if (mark.frame == 30) {
        EXPECT_TRUE(Near(PixelOf(harness, kSpots[i][0], kSpots[i][1]), kMap[i], 0.0, 3)) << "black";
      }
    }
  }
  ASSERT_EQ(harness.Dumps().size(), first + 66 * 3);

  bool swapped = false, ended = false;
  for (int frame = 1; frame <= 66; ++frame) {
    const SDump& scene = harness.Dumps()[first + size_t(frame - 1) * 3];
    const SDump& island = harness.Dumps()[first + size_t(frame - 1) * 3 + 1];
    const SDump& sea = harness.Dumps()[first + size_t(frame - 1) * 3 + 2];
    SCOPED_TRACE(scene.Line() + "\n" + island.Line() + "\n" + sea.Line());
    const double t = frame / 60.0;
    if (scene["switching"] == 0.0) {
      ended = true;
      EXPECT_GE(t, 1.0 - 1e-4);
      EXPECT_EQ(scene["id"], 0.0);
      if (t < 1.0 + 1.5 / 60) {
        EXPECT_NEAR(sea["gain"] / sea["group"], 1.0, 1e-3) << "clamped at the table volume";
      }
      continue;
    }
    EXPECT_NEAR(scene["switchTime"], t, 1e-3);
    if (scene["id"] == 1.0) {
      EXPECT_FALSE(swapped);
      EXPECT_NEAR(island["gain"] / island["group"], 0.5 * (1.0 - 2.0 * scene["switchTime"]), 2e-3);
      EXPECT_EQ(island["playing"], 1.0);
      EXPECT_NE(sea["playing"], 1.0) << "the world map's loop waits for the swap";
    } else {
      ASSERT_EQ(scene["id"], 0.0);
      if (!swapped) {
        // The swap step: the island loop stopped, the sea's runs from 0 (then the same step's
        // volume is already that of the new scene).
        swapped = true;
        EXPECT_GT(scene["switchTime"], 0.5);
        EXPECT_NE(island["playing"], 1.0);
        EXPECT_EQ(sea["playing"], 1.0);
        EXPECT_NEAR(sea["gain"], 0.0, 1e-4);
        continue;
      }
      EXPECT_EQ(sea["playing"], 1.0);
      EXPECT_NEAR(sea["gain"] / sea["group"], std::min(1.0, 2.0 * (scene["switchTime"] - 0.5)), 2e-3);
    }
  }
  EXPECT_TRUE(swapped);
  EXPECT_TRUE(ended);
}

}  // namespace

namespace {

// The gold pixels of the last frame: how many, and their centre.
struct SGold {
  int pixels = 0;
  double x = 0, y = 0;
};
SGold GoldOf(CHarness& harness) {
  int width = 0, height = 0;
  const std::vector<uint8_t> frame = harness.ReadBack(width, height);
  SGold gold;
  // Only the middle band of the view, where the buoy sways: the panels' gold stars lie above it.
  for (int y = height / 4; y < height - height / 4; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &frame[(size_t(y) * size_t(width) + size_t(x)) * 4];
      if (p[2] < 200 || p[1] < 170 || p[0] > 60) continue;  // BGRX: gold is (255, 215, 0)
      ++gold.pixels;
      gold.x += x;
      gold.y += y;
    }
  }
  if (gold.pixels) gold.x /= gold.pixels, gold.y /= gold.pixels;
  return gold;
}

// The world map as a scene file gives it: its sea, and its buoy, a floating model drawn in the
// 3D pass between the map's 2D models, bobbing about the middle of the view.
TEST(SceneSwitchTest, TheWorldMapsBuoyFloatsOnItsSea) {
  CHarness harness("scene_map_buoy");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // A player past the tutorial: no overlay lies over the world map.
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  std::vector<SGold> seen;
  for (const char* shot : {"harness_map_buoy_1", "harness_map_buoy_2", "harness_map_buoy_3"}) {
    SCOPED_TRACE(shot);
    // The pointer (and the game's cursor with it) stays off the buoy.
    ASSERT_TRUE(harness.Run(seen.empty() ? std::string("0 move 200 150\n0 startscene 0\n0 frames 2\n0 shot ") + shot + "\n"
                                         : std::string("0 frames 20\n0 shot ") + shot + "\n"))
        << harness.Failure();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Near(PixelOf(harness, kSpots[i][0], kSpots[i][1]), kMap[i], 1.0, 3)) << "the sea";
    const SGold gold = GoldOf(harness);
    // A 40 by 40 quad, one design unit a pixel, within its sway (30 across, 12 up and down): the
    // buoy's gold float, about 216 pixels, whose middle lies 6 below the quad's.
    EXPECT_NEAR(gold.pixels, 216, 20);
    EXPECT_NEAR(gold.x, 683, 31);
    EXPECT_NEAR(gold.y, 456, 13);
    seen.push_back(gold);
  }
  EXPECT_GT(std::fabs(seen[1].x - seen[0].x) + std::fabs(seen[2].x - seen[1].x), 2.0) << "it bobs";
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

}  // namespace
