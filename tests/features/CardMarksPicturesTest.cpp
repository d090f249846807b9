// The special cards in play full screen at 1920 by 1080, for a player who has read their hints:
// levels 11, 21 and 41 dealt until a chained card, a lock and an armed bomb lie face up; each
// chained and bomb card face up shows its rank and suit through its mark, in the suit's colour
// (what a player needs to know which open card plays it), also while the closed cards show. Then
// a played card's flying points, and the found items window announcing a part on the island map,
// its panel behind the titles. Pictures in build/test-out: card_marks_level_N.png,
// card_marks_eye.png, card_marks_points.png, card_marks_found.png.
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "table/Zadezuved.h"
#include "windows/CraftWindow.h"
#include "windows/FoundItemWindow.h"

namespace {

using moru_harness::CHarness;

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// The screen pixel at (dx, dz) table units from a card's centre.
std::pair<int, int> CardScreen(const CHarness& harness, const CZadezuved& table, const CCard& card, float dx, float dz) {
  const zelmath::Mat4<float>& m = table.GetScreenTransform();
  const double x = (card.GetPosition().x + dx) * m.m00, z = (card.GetPosition().z + dz) * m.m22 + m.m32;
  int width = 0, height = 0;
  harness.ReadBack(width, height);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const double w = render ? render->GetOrthoFovX() : 1366.0, h = render ? render->GetOrthoFovY() : 900.0;
  return {int(std::lround((x + w / 2.0) * width / w)), int(std::lround((h / 2.0 - z) * height / h))};
}

// Pixels of the suit's ink (red for hearts and diamonds, the purple star for a joker, else black)
// in a card's index corner, every screen pixel of it (a sparser grid would count a thin stroke
// or miss it by where the card lies to a fraction of a pixel); for a `dimmed` face, pixels
// redder, or darker, than the blank face beside the index.
int IndexInk(const CHarness& harness, const CZadezuved& table, const CCard& card, bool dimmed = false) {
  const bool red = card.GetKind() == CCard::KIND_HEART || card.GetKind() == CCard::KIND_DIAMOND;
  const bool joker = card.GetKind() == CCard::KIND_JOKER;
  const auto [bx, by] = CardScreen(harness, table, card, -36.0f, -55.0f);
  const uint32_t blank = harness.PixelRgb(bx, by);
  auto sum = [](uint32_t p) { return Channel(p, 16) + Channel(p, 8) + Channel(p, 0); };
  const auto [left, top] = CardScreen(harness, table, card, -38.0f, 56.0f);
  const auto [right, bottom] = CardScreen(harness, table, card, -24.0f, 20.0f);
  int ink = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const uint32_t p = harness.PixelRgb(x, y);
      const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
      if (dimmed)
        ink += red ? (r > g + 20 && r > b + 20) : (sum(p) < sum(blank) - 60);
      else
        ink += joker ? (b > 100 && r > 60 && g < 80)
                     : red ? (r > 120 && g < 90 && b < 90) : (r < 80 && g < 80 && b < 80);
    }
  }
  return ink;
}

// How much of that ink shows a card's index, in pixels at 1920 by 1080 (the corner is 21 by 52):
// an index of rank and suit shows 130 to 220 when nothing covers it, dimmed or not; a joker's is
// one small star, about a third of that.
int InkNeeded(const CCard& card, int rankAndSuit) {
  return card.GetKind() == CCard::KIND_JOKER ? rankAndSuit / 3 : rankAndSuit;
}

bool Marked(const CCard& card) { return card.IsChained() || card.GetBombTimer().m_armed; }

TEST(CardMarksPicturesTest, MarkedCardsShowTheirIndexAndTheAnnouncementsHaveTheirPanel) {
  moru_harness::SHarnessOptions options;
  options.width = 1920;
  options.height = 1080;
  options.fullScreen = true;
  CHarness harness("card_marks", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n")) << harness.Failure();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  for (auto& tip : player.tipShown) tip.second = true;

  const struct {
    int level;
    bool (*special)(const CCard&);
  } levels[] = {{11, [](const CCard& c) { return c.IsChained(); }},
                {21, [](const CCard& c) { return CCard::IsLockOrKey(c.GetKind()); }},
                {41, [](const CCard& c) { return c.GetBombTimer().m_armed; }}};
  CZadezuved* table = nullptr;
  int courts = 0;
  for (const auto& level : levels) {
    SCOPED_TRACE(level.level);
    const std::string n = std::to_string(level.level);
    ASSERT_TRUE(harness.Run("0 console level " + n + "\n0 frames 240\n")) << harness.Failure();
    table = moru_harness::CurrentTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(moru_harness::FramesUntil(harness, 600, [&] { return table->IsDealt() && table->IsIdle(); }));
    auto faceUpSpecial = [&] {
      for (const CCard& card : table->GetTableau())
        if (card.IsFaceUp() && level.special(card)) return true;
      return false;
    };
    for (int press = 0; press < 40 && !faceUpSpecial() && table->GetState() == TABLE_PLAYING; ++press)
      ASSERT_GE(moru_harness::PlayLevel(harness, 1, 40), 0) << harness.Failure();
    ASSERT_TRUE(faceUpSpecial()) << "a special card lies face up";
    ASSERT_TRUE(harness.Run("0 frames 30\n0 shot card_marks_level_" + n + "\n")) << harness.Failure();
    for (const CCard& card : table->GetTableau()) {
      if (!card.IsFaceUp() || card.IsMoving()) continue;
      courts += card.GetValue() > 10 && !CCard::IsLockOrKey(card.GetKind());
      if (Marked(card)) {
        EXPECT_GT(IndexInk(harness, *table, card), InkNeeded(card, 90)) << "place " << card.GetPlaceIndex();
      }
    }
  }
  EXPECT_GT(courts, 0) << "a court card lay face up in one of the pictures";

  // The closed cards shown on the bomb's table: the open faces are dimmed, and the bomb's still
  // shows its index under its mark.
  table->BonusShowClosedCards();
  ASSERT_TRUE(harness.Run("0 frames 90\n0 shot card_marks_eye\n")) << harness.Failure();
  for (const CCard& card : table->GetTableau()) {
    if (card.IsFaceUp() && !card.IsMoving() && Marked(card)) {
      EXPECT_GT(IndexInk(harness, *table, card, true), InkNeeded(card, 60)) << "place " << card.GetPlaceIndex();
    }
  }
  ASSERT_TRUE(harness.Run("0 frames 360\n")) << harness.Failure();
  // A played tableau card's points rising.
  bool scored = false;
  for (int press = 0; press < 30 && !scored && table->GetState() == TABLE_PLAYING; ++press) {
    const size_t before = table->GetTableau().size();
    ASSERT_GE(moru_harness::PlayLevel(harness, 1, 14), 0) << harness.Failure();
    scored = table->GetTableau().size() < before;
    if (!scored) {
      ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
    }
  }
  EXPECT_TRUE(scored) << "a tableau card was played";
  ASSERT_TRUE(harness.Run("0 shot card_marks_points\n")) << harness.Failure();

  // The found items window on the island map with the first step's part and two bonus items.
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 60\n")) << harness.Failure();
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  ASSERT_NE(found, nullptr);
  ASSERT_NE(craft, nullptr);
  ASSERT_NE(craft->GetStepObject(0), nullptr);
  found->SetFoundItems(103, 101, -1);
  found->ArrangeItems(craft->GetStepObject(0));
  ASSERT_TRUE(harness.Run("0 push FoundItemWindow\n0 frames 60\n0 shot card_marks_found\n")) << harness.Failure();
  EXPECT_TRUE(harness.DumpWindow("FoundItemWindow", "BkgWindow").found);
  // The panel's night blue beside the part and under the second title, right of the goods.
  int width = 0, height = 0;
  harness.ReadBack(width, height);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  ASSERT_NE(render, nullptr);
  const double scale = height / render->GetOrthoFovY();
  for (const auto& [x, z] : {std::pair<double, double>{250, 20}, {-250, -120}, {200, -220}}) {
    const uint32_t p = harness.PixelRgb(int(width / 2.0 + x * scale), int(height / 2.0 - z * scale));
    EXPECT_GT(Channel(p, 0), Channel(p, 16) + 25) << x << "," << z << " " << std::hex << p;
  }
}

}  // namespace
