// The first level of each island dealt in its level scene in the running program, entered with
// the console's "level N" after "tutor", in a window of 1366 by 900 and full screen at 1920 by
// 1080: the scene's first table picture shown (Back1, in the island's colours), the island's
// card back on the covered places and faces on the open ones, the stock pile and the open card
// wholly on screen, and no marker model on the table; each shot written to build/test-out
// (harness_table_level_N_WIDTH.png). Then a real click with the lantern cursor's tip just
// inside the top left corner of a playable card plays that card.
#include <cmath>
#include <cstdio>
#include <utility>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/IslandsInfoManager.h"
#include "render/BaseRenderSystem.h"
#include "table/Zadezuved.h"

namespace {

using moru_harness::CHarness;

int Red(uint32_t p) { return int(p >> 16) & 0xFF; }
int Green(uint32_t p) { return int(p >> 8) & 0xFF; }
int Blue(uint32_t p) { return int(p) & 0xFF; }

// A card's point in the harness's design pixels: (dx, dz) from its centre in table units.
void OnScreen(const CZadezuved& table, const CCard& card, float dx, float dz, double& x, double& y) {
  const zelmath::Mat4<float>& m = table.GetScreenTransform();
  const zelmath::Vec3<float> p = card.GetPosition();
  x = (p.x + dx) * m.m00 + 683.0;
  y = 450.0 - ((p.z + dz) * m.m22 + m.m32);
}

// Whether a pixel has the colour family of an island's table felt or card back.
struct SIsland {
  int level, scene;
  bool (*felt)(uint32_t);
};
bool SeaFelt(uint32_t p) { return Green(p) > Red(p) + 30 && Blue(p) > Red(p) + 10; }
bool CoralFelt(uint32_t p) { return Red(p) > Green(p) + 40 && Red(p) > Blue(p) + 40; }
bool StormFelt(uint32_t p) { return Red(p) < 0x80 && Blue(p) >= Red(p) && Blue(p) - Red(p) < 0x30; }

bool BackColour(const std::wstring& island, uint32_t p) {
  if (island == L"Coral") return std::abs(Red(p) - 0xD8) < 30 && std::abs(Green(p) - 0x64) < 30;
  if (island == L"Storm") return std::abs(Red(p) - 0x3A) < 24 && std::abs(Blue(p) - 0x50) < 24;
  return std::abs(Red(p) - 70) < 24 && std::abs(Green(p) - 130) < 24 && std::abs(Blue(p) - 180) < 24;
}

// A design point (x right from the left edge, y down from the top, on the 1366 by 900 view) on
// the back buffer of the current view, which fills the back buffer about the screen's middle.
void ToPixel(const CHarness& harness, double x, double y, int& px, int& py) {
  int width = 0, height = 0;
  harness.ReadBack(width, height);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const double w = render ? render->GetOrthoFovX() : 1366.0, h = render ? render->GetOrthoFovY() : 900.0;
  px = int(std::lround(((x - 683.0) + w / 2.0) * width / w));
  py = int(std::lround(((y - 450.0) + h / 2.0) * height / h));
}

uint32_t PixelAt(const CHarness& harness, double x, double y) {
  int px = 0, py = 0;
  ToPixel(harness, x, y, px, py);
  return harness.PixelRgb(px, py);
}

struct SSize {
  int width, height;
  bool fullScreen;
};

TEST(TablePicturesTest, EachIslandsFirstLevelOnItsOwnTable) {
  for (const SSize size : {SSize{1366, 900, false}, SSize{1920, 1080, true}}) {
    SCOPED_TRACE(size.width);
    const std::string tag = std::to_string(size.width);
    moru_harness::SHarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.fullScreen = size.fullScreen;
    CHarness harness("table_pictures_" + tag, options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n")) << harness.Failure();
    const SIsland islands[] = {{1, 101, SeaFelt}, {21, 102, CoralFelt}, {41, 103, StormFelt}};
    for (const SIsland& island : islands) {
      SCOPED_TRACE(island.level);
      const std::string n = std::to_string(island.level);
      ASSERT_TRUE(harness.Run("0 console level " + n + "\n0 frames 300\n0 dump scene\n0 dump object Back1\n"
                              "0 shot harness_table_level_" + n + "_" + tag + "\n"))
          << harness.Failure();
      const auto& d = harness.Dumps();
      ASSERT_GE(d.size(), 2u);
      EXPECT_EQ(d[d.size() - 2]["id"], double(island.scene)) << d[d.size() - 2].Line();
      EXPECT_EQ(d.back()["visible"], 1.0) << d.back().Line();
      zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
      ASSERT_NE(render, nullptr);
      const double halfHeight = render->GetOrthoFovY() / 2.0;
      // The felt beside the layout, left and right of the middle, and where the level scenes'
      // decor markers lay (beside the stock: 500 left of the middle, 330 below it).
      for (const auto& [x, y] : {std::pair<double, double>{70, 450}, {1296, 450}, {183, 780}}) {
        const uint32_t p = PixelAt(harness, x, y);
        EXPECT_TRUE(island.felt(p)) << x << "," << y << " " << std::hex << p;
      }
      CZadezuved* table = moru_harness::CurrentTable();
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(table->IsDealt());
      const std::wstring name = CIslandsInfoManager::GetInstance()->GetIslandName((island.scene - 100));
      int backs = 0, faces = 0;
      for (const CCard& card : table->GetTableau()) {
        double x = 0, y = 0;
        // Between a back's frame line and its panel; on a face, white beside the index.
        OnScreen(*table, card, -30.0f, 50.0f, x, y);
        const uint32_t p = PixelAt(harness, x, y);
        if (card.IsFaceUp()) {
          OnScreen(*table, card, -36.0f, -55.0f, x, y);
          const uint32_t white = PixelAt(harness, x, y);
          faces += Red(white) > 0xE0 && Green(white) > 0xE0 && Blue(white) > 0xE0;
        } else {
          EXPECT_TRUE(BackColour(name, p)) << card.GetPlaceIndex() << " " << std::hex << p;
          ++backs;
        }
      }
      EXPECT_GT(backs, 0);
      EXPECT_GT(faces, 0);
      // The stock's top card shows the island's back and the open card its face, each with its
      // bottom edge above the screen's.
      ASSERT_FALSE(table->GetStock().empty());
      ASSERT_FALSE(table->GetOpenPile().empty());
      const CCard& top = table->GetStock().back();
      const CCard& open = table->GetOpenPile().front();
      double x = 0, y = 0;
      OnScreen(*table, top, -30.0f, 50.0f, x, y);
      EXPECT_TRUE(BackColour(name, PixelAt(harness, x, y))) << std::hex << PixelAt(harness, x, y);
      OnScreen(*table, open, -36.0f, -55.0f, x, y);
      const uint32_t white = PixelAt(harness, x, y);
      EXPECT_TRUE(Red(white) > 0xE0 && Green(white) > 0xE0 && Blue(white) > 0xE0) << std::hex << white;
      for (const CCard* card : {&top, &open}) {
        OnScreen(*table, *card, 0.0f, -65.0f, x, y);
        EXPECT_LT(y - 450.0, halfHeight - 20.0) << "a card's bottom edge at " << y;
      }
    }
  }
}

// The face-up tableau card the open card takes, the topmost first (null when none).
const CCard* Playable(const CZadezuved& table) {
  if (table.GetOpenPile().empty()) return nullptr;
  const CCard& open = table.GetOpenPile().front();
  for (auto it = table.GetTableau().rbegin(); it != table.GetTableau().rend(); ++it)
    if (it->IsFaceUp() && table.CanPlay(*it, open)) return &*it;
  return nullptr;
}

TEST(TablePicturesTest, ARealClickAtTheLanternsTipOnACardsCornerPlaysTheCard) {
  CHarness harness("table_lantern_click");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 300\n"))
      << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsDealt());
  // Draw from the stock until the open card takes a tableau card.
  for (int draws = 0; !Playable(*table) && draws < 30; ++draws) {
    double x = 0, y = 0;
    bool stock = false;
    ASSERT_TRUE(moru_harness::NextPress(x, y, stock));
    char press[160];
    std::snprintf(press, sizeof press, "0 move %.1f %.1f\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 40\n", x, y);
    ASSERT_TRUE(harness.Run(press)) << harness.Failure();
  }
  const CCard* card = Playable(*table);
  ASSERT_NE(card, nullptr) << "no card to play within 30 draws";
  const int place = card->GetPlaceIndex();
  const size_t before = table->GetTableau().size();
  // Two units inside the drawn card's top left corner (a card at rest is 85.5 by 123.5).
  double x = 0, y = 0;
  OnScreen(*table, *card, -42.75f + 2.0f, 61.75f - 2.0f, x, y);
  char script[200];
  std::snprintf(script, sizeof script, "0 move %.1f %.1f\n0 frames 2\n0 shot harness_table_lantern_corner\n", x, y);
  ASSERT_TRUE(harness.Run(script)) << harness.Failure();
  // The lantern drawn from its tip at the pointer down and to the right: its glow a dozen
  // pixels along the diagonal, nothing of it up and left of the tip.
  const int px = int(x), py = int(y);
  const uint32_t glow = harness.PixelRgb(px + 13, py + 13);
  EXPECT_GT(Red(glow), 0xE0) << std::hex << glow;
  EXPECT_LT(Blue(glow), 0xA0) << std::hex << glow;
  ASSERT_TRUE(harness.Run("0 down\n0 frames 1\n0 up\n0 frames 60\n")) << harness.Failure();
  EXPECT_EQ(table->GetTableau().size(), before - 1);
  for (const CCard& left : table->GetTableau()) EXPECT_NE(left.GetPlaceIndex(), place) << "the card was not played";
}

}  // namespace
