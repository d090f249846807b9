// The taskbar images and the capture's bitmap: the box filter on a known pattern with partial
// edge weights, the icons centred before any screenshot, the sizes asked for, and the packed
// bitmap of a frame, bottom row first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "app/AppSettings.h"
#include "app/DwmScreenShotWinPC.h"

namespace {

using dwmimages::SBitmap;
using dwmimages::SImage;

// A picture whose pixel (x, y) from the top is `colour` (0xAARRGGBB).
SImage Picture(int w, int h, const std::function<uint32_t(int, int)>& colour) {
  SImage image;
  image.width = w;
  image.height = h;
  image.pitch = w * 4;
  image.bytes.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      std::memcpy(&image.bytes[(size_t(y) * size_t(w) + size_t(x)) * 4], &c, 4);
    }
  return image;
}

// The bitmap's pixel (x, y) counted from the top.
uint32_t At(const SBitmap& b, int x, int y) { return b.pixels[size_t(b.height - 1 - y) * size_t(b.width) + size_t(x)]; }

class TaskbarImagesTest : public ::testing::Test {
 protected:
  void TearDown() override { dwmimages::ReleaseTaskbarImages(); }
};

TEST_F(TaskbarImagesTest, TheBoxFilterAveragesWithPartialEdgeWeights) {
  // Red left of column 680, green above row 400, blue 100 everywhere: 1366 by 768 into 200 by
  // 150 (6.83 by 5.12 source pixels a destination pixel).
  const SImage shot = Picture(1366, 768, [](int x, int y) {
    return 0xFF000000u | (x < 680 ? 0xFF0000u : 0u) | (y < 400 ? 0x00FF00u : 0u) | 100u;
  });
  dwmimages::SetImagesForTest(shot, SImage(), SImage());
  std::unique_ptr<SBitmap> bitmap = dwmimages::MakeTaskbarBitmap(200, 150);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->width, 200);
  ASSERT_EQ(bitmap->height, 150);
  const double kx = 1366.0 / 200.0, ky = 768.0 / 150.0;
  auto share = [](double edge, double from, double step) {
    return std::floor(255.0 * std::min(std::max(edge - from, 0.0), step) / step + 1e-9);
  };
  int mismatches = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t want = 0xFF000000u | (uint32_t(share(680, x * kx, kx)) << 16) |
                            (uint32_t(share(400, y * ky, ky)) << 8) | 100u;
      if (At(*bitmap, x, y) != want && ++mismatches < 5)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << At(*bitmap, x, y) << " want " << want;
    }
  EXPECT_EQ(mismatches, 0);
  // The edges of the two stripes, by hand: column 99 is 3.83 of 6.83 red, row 78 0.64 of 5.12
  // green.
  EXPECT_EQ((At(*bitmap, 99, 0) >> 16) & 0xFF, 142u);
  EXPECT_EQ((At(*bitmap, 0, 78) >> 8) & 0xFF, 31u);
}

TEST_F(TaskbarImagesTest, TheIconsAndTheSizesAskedFor) {
  gDesktopSize.x = 1920;
  gDesktopSize.y = 1080;
  // Icons with a top-left colour of their own and a mark at their centre.
  const SImage big = Picture(256, 256, [](int x, int y) { return x == 0 && y == 0 ? 0xFF102030u : 0xFF0000FFu; });
  const SImage small = Picture(48, 48, [](int x, int y) {
    return x == 0 && y == 0 ? 0xFFA0B0C0u : (x == 24 && y == 24 ? 0xFFFFFFFFu : 0xFF00FF00u);
  });
  const SImage shot = Picture(1366, 768, [](int, int) { return 0xFF808080u; });
  const struct {
    const char* what;
    bool withShot, withBig, withSmall;
    int w, h;
    int wantW, wantH;   // 0: no bitmap
    int x, y;           // a pixel looked at, from the top
    uint32_t colour;
  } cases[] = {
      {"200 by 150, both icons: the small one's top-left in the margin", false, true, true, 200, 150, 200, 150, 0, 0,
       0xFFA0B0C0u},
      {"200 by 150, both icons: the small one centred", false, true, true, 200, 150, 200, 150, 100, 75, 0xFFFFFFFFu},
      {"256 by 256, both icons: the big one", false, true, true, 256, 256, 256, 256, 0, 0, 0xFF102030u},
      {"256 by 256, only the small one", false, false, true, 256, 256, 256, 256, 128, 128, 0xFFFFFFFFu},
      {"200 by 150, only the big one: its centre", false, true, false, 200, 150, 200, 150, 100, 75, 0xFF0000FFu},
      {"(0, 0) without a shot: the desktop's size, the big icon", false, true, true, 0, 0, 1920, 1080, 0, 0,
       0xFF102030u},
      {"no icon and no shot: none", false, false, false, 200, 150, 0, 0, 0, 0, 0},
      {"(0, 0) with a shot: the shot's size", true, true, true, 0, 0, 1366, 768, 683, 384, 0xFF808080u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dwmimages::SetImagesForTest(c.withShot ? shot : SImage(), c.withBig ? big : SImage(), c.withSmall ? small : SImage());
    std::unique_ptr<SBitmap> bitmap = dwmimages::MakeTaskbarBitmap(c.w, c.h);
    if (c.wantW == 0) {
      EXPECT_EQ(bitmap, nullptr);
      continue;
    }
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, c.wantW);
    EXPECT_EQ(bitmap->height, c.wantH);
    EXPECT_EQ(At(*bitmap, c.x, c.y), c.colour) << std::hex << At(*bitmap, c.x, c.y);
  }
  EXPECT_FALSE(dwmimages::HasDwmFunctions());
  EXPECT_FALSE(dwmimages::EnableTaskbarImages(nullptr)) << "no window manager thumbnails here";
}

TEST_F(TaskbarImagesTest, ThePackedBitmapOfAFrameStartsWithItsBottomRow) {
  const SImage frame = Picture(1366, 768, [](int x, int y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x & 0xFF); });
  const std::vector<uint8_t> dib = dwmimages::MakeDib(frame);
  ASSERT_EQ(dib.size(), 40u + 1366u * 4u * 768u);
  auto word = [&dib](size_t at) { return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 | uint32_t(dib[at + 3]) << 24; };
  EXPECT_EQ(word(0), 40u);
  EXPECT_EQ(word(4), 1366u);
  EXPECT_EQ(word(8), 768u) << "positive: rows bottom-up";
  EXPECT_EQ(dib[14], 32);
  EXPECT_EQ(word(16), 0u);
  EXPECT_EQ(word(20), 1366u * 4u * 768u);
  // The first stored row is the frame's bottom (row 767), the last its top.
  EXPECT_EQ(word(40 + 5 * 4), 0xFF000000u | 767u << 8 | 5u) << std::hex << word(44);
  EXPECT_EQ(word(40 + size_t(767) * 1366 * 4 + 7 * 4), 0xFF000000u | 7u);
  EXPECT_TRUE(dwmimages::MakeDib(SImage()).empty());
}

}  // namespace
