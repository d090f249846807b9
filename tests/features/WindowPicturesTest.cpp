// The help pages, the crafting window and the shop as a player sees them full screen at 1920 by
// 1080 (a view of 1366 by 768 design units) on the first island's map: every help page shows a
// picture of its own (no flat rectangle, none like its neighbour); the crafting
// window shows the lantern's placed parts, the glow where the next one goes and the found parts
// on the shelf, and so do islands 2 and 3's windows on their maps with their shell and star
// lamps; the shop shows the in-level panel's bonus icon of the item on offer, and its
// "have" and "buy for" lines stand centred in the window. Shots in build/test-out:
// harness_window_help_NN.png, harness_window_craft.png, harness_window_craft_2.png and _3.png,
// harness_window_shop_ID.png.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/AnimatedWindow.h"
#include "windows/CraftWindow.h"
#include "windows/ShopWindow.h"
#include "windows/TutorialWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::FramesUntil;
using moru_harness::NearRgb;

const int kWidth = 1920, kHeight = 1080;

// The last frame, read once; points in design units about the view's centre, z up.
struct SPicture {
  explicit SPicture(const CHarness& harness) { pixels = harness.ReadBack(width, height); }
  uint32_t At(double x, double z) const {
    const int px = int(std::lround(width / 2.0 + x * width / 1366.0));
    const int py = int(std::lround(height / 2.0 - z * height / 768.0));
    if (pixels.empty() || px < 0 || py < 0 || px >= width || py >= height) return 0xFFFFFFFFu;
    const uint8_t* p = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

int Channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }
int Difference(uint32_t a, uint32_t b) {
  return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 0) - Channel(b, 0));
}

// The colours of a grid over a rectangle of the view (left, bottom, right, top).
std::vector<uint32_t> Grid(const SPicture& picture, double left, double bottom, double right, double top) {
  std::vector<uint32_t> colours;
  for (double z = bottom; z <= top; z += 8.0)
    for (double x = left; x <= right; x += 8.0) colours.push_back(picture.At(x, z));
  return colours;
}

// The left and right ends (design units) of the light text in the band of rows about `z`.
bool TextSpan(const SPicture& picture, double z, double& left, double& right) {
  left = 1e9;
  right = -1e9;
  for (double row = z - 8.0; row <= z + 8.0; row += 0.5) {
    for (double x = -235.0; x <= 235.0; x += 0.5) {
      const uint32_t rgb = picture.At(x, row);
      if (Channel(rgb, 16) > 200 && Channel(rgb, 8) > 200 && Channel(rgb, 0) > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return left < right;
}

bool Open(const Interface::CAnimatedWindow* window) { return window->GetState() == Interface::CAnimatedWindow::kOpen; }

TEST(WindowPicturesTest, HelpPagesCraftAndShopFullScreen) {
  moru_harness::SHarnessOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.fullScreen = true;
  CHarness harness("harness_window", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 60\n0 move 1360 890\n"))
      << harness.Failure();
  CWindowStack* stack = CWindowStack::GetInstance();

  // The help pages, page by page: the pictures stand at the middle anchor, 400 by 240 units.
  Interface::CTutorialWindow* help = Interface::CTutorialWindow::Instance();
  ASSERT_NE(help, nullptr);
  stack->PushTop(help);
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return Open(help); }));
  const auto middle = help->GetMiddleAnchor();
  std::vector<uint32_t> previous;
  for (int page = 1; page <= 15; ++page) {
    SCOPED_TRACE(page);
    if (page > 1) {
      help->NextPage();
      ASSERT_TRUE(FramesUntil(harness, 60, [&] { return help->GetTargetPage() < 0; }));
    }
    char shot[64];
    std::snprintf(shot, sizeof shot, "0 frames 2\n0 shot harness_window_help_%02d\n", page);
    ASSERT_TRUE(harness.Run(shot)) << harness.Failure();
    ASSERT_EQ(help->GetCurrentPage(), page - 1);
    const SPicture picture(harness);
    const std::vector<uint32_t> grid = Grid(picture, middle.x - 190, middle.z - 110, middle.x + 190, middle.z + 110);
    int varied = 0;
    for (size_t i = 1; i < grid.size(); ++i) varied += Difference(grid[i], grid[0]) > 40;
    EXPECT_GT(varied, int(grid.size()) / 10) << "a picture, not a flat rectangle";
    if (!previous.empty()) {
      int changed = 0;
      for (size_t i = 0; i < grid.size(); ++i) changed += Difference(grid[i], previous[i]) > 40;
      EXPECT_GT(changed, int(grid.size()) / 20) << "a picture of its own";
    }
    previous = grid;
    // The turn buttons carry their chevrons in their pictures, gold on a page they can turn
    // from, grey where they are disabled (no turning back from the first page, none on from
    // the last); no caption lies over the mark.
    if (page == 1 || page == 15) {
      const struct {
        const wchar_t* name;
        const char* what;
        bool enabled;
      } buttons[] = {{L"BtnLeftMini", "left", page > 1}, {L"BtnRightMini", "right", page < 15}};
      for (const auto& button : buttons) {
        const zelgame::CGUIBaseObject* child = help->GetChild(button.name);
        ASSERT_NE(child, nullptr);
        const uint32_t mark = picture.At(child->GetPosition3D().x, child->GetPosition3D().z);
        EXPECT_TRUE(NearRgb(mark, button.enabled ? 0xF0C850 : 0x8A8478))
            << button.what << " on page " << page << ": " << std::hex << mark;
      }
    }
  }
  stack->Remove(help);
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();

  // The crafting window with two parts placed and four found: the foot and the cage stand on
  // the lantern, the candle's place glows, the found candle and roof lie on the shelf and the
  // ring's place there is empty.
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  player.craftPartsFound = 4;
  player.craftPartsPlaced = 2;
  ASSERT_TRUE(harness.Run("0 push CraftWindow\n0.6 shot harness_window_craft\n")) << harness.Failure();
  {
    const SPicture picture(harness);
    const struct {
      double x, z;
      uint32_t colour;
      const char* what;
    } probes[] = {{0, -55, 0xD8A040, "the foot, placed"},
                  {-61, 35, 0xD8A040, "the cage's post, placed"},
                  {0, 25, 0xFFD860, "the glow where the candle goes"},
                  {-250, 100, 0x0E1A36, "the window's plate"},
                  {260, -200, 0x081024, "the shelf where the ring will lie"}};
    for (const auto& p : probes) {
      const uint32_t pixel = picture.At(p.x, p.z);
      EXPECT_TRUE(NearRgb(pixel, p.colour)) << p.what << ": " << std::hex << pixel;
    }
    for (const double x : {0.0, 130.0}) {
      EXPECT_GT(Difference(picture.At(x, -200), 0x081024), 60) << "a broken part on the shelf at " << x;
    }
  }
  stack->Remove(Interface::CCraftWindow::Instance());
  ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();

  // The crafting windows of islands 2 and 3 on their own maps, as reached, with the same two
  // parts placed and four found: their first two parts stand on the object, the third's place
  // glows, the third and fourth lie on the shelf and the fifth's place there is empty.
  const struct {
    int island;
    struct {
      double x, z;
      uint32_t colour;
      const char* what;
    } probes[3];
  } crafts[] = {{2,
                 {{45, -79, 0x2A9E90, "the shell lamp's rock, placed"},
                  {7, 2, 0xF07858, "its shell, placed"},
                  {0, 60, 0xFFD860, "the glow where its flame goes"}}},
                {3,
                 {{55, -56, 0x4A6AB8, "the star lamp's dish, placed"},
                  {48, -6, 0x7040B0, "its crystal, placed"},
                  {0, 24, 0xFFD860, "the glow where its light goes"}}}};
  for (const auto& craft : crafts) {
    SCOPED_TRACE(craft.island);
    const std::string island = std::to_string(craft.island);
    ASSERT_TRUE(harness.Run("0 startscene " + island + "\n0 frames 60\n")) << harness.Failure();
    player.maxIslandId = craft.island;
    player.craftPartsFound = 4;
    player.craftPartsPlaced = 2;
    ASSERT_TRUE(harness.Run("0 push CraftWindow\n0.6 shot harness_window_craft_" + island + "\n")) << harness.Failure();
    const SPicture picture(harness);
    for (const auto& p : craft.probes) {
      const uint32_t pixel = picture.At(p.x, p.z);
      EXPECT_TRUE(NearRgb(pixel, p.colour)) << p.what << ": " << std::hex << pixel;
    }
    for (const double x : {0.0, 130.0}) {
      EXPECT_GT(Difference(picture.At(x, -200), 0x081024), 60) << "a broken part on the shelf at " << x;
    }
    EXPECT_TRUE(NearRgb(picture.At(260, -200), 0x081024)) << "the shelf where the fifth part will lie";
    stack->Remove(Interface::CCraftWindow::Instance());
    ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  }
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 60\n")) << harness.Failure();

  // The shop on two bonuses: the eye's dark pupil and the stock bonus's green plus stand in the
  // item's picture; both lines of numbers are centred on the window's middle.
  Interface::CShopWindow* shop = Interface::CShopWindow::Instance();
  player.items[ITEM_STARS] = 40;
  const struct {
    int item;
    double x, z;
    uint32_t colour;
  } items[] = {{101, -140, 50, 0x101018}, {103, -121, 31, 0x40C050}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.item);
    shop->OpenForItem(item.item);
    stack->PushTop(shop);
    ASSERT_TRUE(FramesUntil(harness, 120, [&] { return Open(shop); }));
    ASSERT_TRUE(harness.Run("0 frames 5\n0 shot harness_window_shop_" + std::to_string(item.item) + "\n"))
        << harness.Failure();
    const SPicture picture(harness);
    const uint32_t icon = picture.At(item.x, item.z);
    EXPECT_TRUE(NearRgb(icon, item.colour)) << std::hex << icon;
    for (const double z : {-60.0, -90.0}) {
      double left = 0, right = 0;
      ASSERT_TRUE(TextSpan(picture, z, left, right)) << z;
      EXPECT_NEAR((left + right) / 2.0, 0.0, 4.0) << "the line at " << z << " runs " << left << " to " << right;
    }
    stack->Remove(shop);
    ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
  }
}

}  // namespace
