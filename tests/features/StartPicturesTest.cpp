// The start screen of the running program at the two screens a player has, a 1366 by 900
// window and full screen at 1920 by 1080 (a view of 1366 by 768 units): the logo's gold frame
// whole below the top edge, the title's gold letters on it, the night sky about it, the sea
// with its lanterns below, the loading bar near the bottom edge
// (build/test-out/harness_start_picture_WIDTH.png).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace {

using moru_harness::CHarness;

int Red(uint32_t p) { return int(p >> 16) & 0xFF; }
int Green(uint32_t p) { return int(p >> 8) & 0xFF; }
int Blue(uint32_t p) { return int(p) & 0xFF; }
bool Gold(uint32_t p) { return Red(p) > 0xC0 && Green(p) > 0x90 && Blue(p) < 0x90; }

void ExpectStartScreen(int width, int height, bool fullScreen) {
  SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
  moru_harness::SHarnessOptions options;
  options.width = width;
  options.height = height;
  options.fullScreen = fullScreen;
  CHarness harness("start_picture_" + std::to_string(width), options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // Past the title's swell, the pointer out of the way.
  ASSERT_TRUE(harness.Run("0 move 20 880\n0 frames 90\n0 shot harness_start_picture_" + std::to_string(width) + "\n"))
      << harness.Failure();
  // The frame read back once (each of the harness's pixel reads reads the whole frame).
  int shotWidth = 0, shotHeight = 0;
  const std::vector<uint8_t> shot = harness.ReadBack(shotWidth, shotHeight);
  ASSERT_EQ(shotWidth, width);
  ASSERT_EQ(shotHeight, height);
  auto pixel = [&](int x, int y) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return uint32_t(shot[at + 2]) << 16 | uint32_t(shot[at + 1]) << 8 | shot[at];
  };
  int frameTop = -1;
  for (int y = 0; y < height / 3 && frameTop < 0; ++y)
    if (Gold(pixel(width / 2, y))) frameTop = y;
  ASSERT_GT(frameTop, 0) << "the frame's top edge lies below the screen's";
  const uint32_t sky = pixel(width / 2, frameTop / 2);
  EXPECT_GT(Blue(sky), Red(sky) + 20) << std::hex << sky;
  // The title's letters across the plaque's middle row.
  const double unit = double(width) / 1366.0;
  const int middle = frameTop + int(75 * unit);
  int letters = 0;
  for (int x = width / 2 - int(200 * unit); x < width / 2 + int(200 * unit); ++x) letters += Gold(pixel(x, middle));
  EXPECT_GT(letters, int(40 * unit));
  // The sea in the lower part of the screen: dark blue, with the warm glows of its lanterns.
  int warm = 0, blue = 0;
  for (int y = height * 6 / 10; y < height * 9 / 10; y += 4) {
    for (int x = 0; x < width; x += 4) {
      const uint32_t p = pixel(x, y);
      warm += Red(p) > Blue(p) + 40;
      blue += Blue(p) > Red(p) + 10;
    }
  }
  EXPECT_GT(warm, 100);
  EXPECT_GT(blue, warm * 4);
  // The loading bar's gold near the bottom edge.
  int bar = 0;
  for (int y = height - int(150 * unit); y < height; ++y) bar += Gold(pixel(width / 2, y));
  EXPECT_GT(bar, 0);
}

TEST(StartPicturesTest, TheStartScreenOnBothScreens) {
  ExpectStartScreen(1366, 900, false);
  ExpectStartScreen(1920, 1080, true);
}

}  // namespace
