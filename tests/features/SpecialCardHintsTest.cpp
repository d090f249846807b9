// Levels 11, 21, 31 and 41 each deal one kind of marked card (chained, lock and key, turnover,
// bomb). A player past the tutorial clicks through each level; the first face-up marked card
// brings up its hint text once, the bomb's clock stands still while that text is shown, the
// click that takes the text away leaves every card where it was, and the marked card is then
// played as soon as it fits (the likeliest card or the stock before that). Pictures:
// special_hint_<level>.png and special_played_<level>.png in the tests' output folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "harness/TutorialPlay.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/Card.h"
#include "table/Zadezuved.h"
#include "windows/Tutorial.h"

namespace {

using moru_harness::CHarness;
using moru_harness::FramesUntil;

struct SSpecial {
  int level;
  int kind;  // SFeatureScan::FEATURE_*: the mark, as the hint and the player's record name it
  const char* name;
};

bool IsSpecial(const CCard& card, int kind) {
  switch (kind) {
    case SFeatureScan::FEATURE_CHAINED: return card.IsChained();
    case SFeatureScan::FEATURE_TURNOVER: return card.GetAdditionalKind() != CCard::KIND_NONE;
    case SFeatureScan::FEATURE_LOCK_AND_KEY: return CCard::IsLockOrKey(card.GetKind());
    case SFeatureScan::FEATURE_BOMB: return card.GetBombTimer().m_armed;
    default: return false;
  }
}

// A special card of the kind, a face-up one first.
const CCard* FindSpecial(const CZadezuved& table, int kind) {
  const CCard* found = nullptr;
  for (const CCard& card : table.GetTableau()) {
    if (!IsSpecial(card, kind)) continue;
    if (card.IsFaceUp()) return &card;
    if (!found) found = &card;
  }
  return found;
}

int SpecialCount(const CZadezuved& table, int kind) {
  int count = 0;
  for (const CCard& card : table.GetTableau()) count += IsSpecial(card, kind) ? 1 : 0;
  return count;
}

std::string PressAt(const CZadezuved& table, const CCard& card) {
  zelmath::Vec3<float> p = table.GetScreenTransform().TransformPoint(card.GetPosition());
  return moru_harness::ClickAtWorld(p);
}

class SpecialCardHintsTest : public ::testing::TestWithParam<SSpecial> {};

TEST_P(SpecialCardHintsTest, TheHintComesOnceAndThePlayerPlaysTheCard) {
  const SSpecial c = GetParam();
  CHarness harness(std::string("special_") + c.name);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level " +
                          std::to_string(c.level) + "\n0 frames 240\n"))
      << harness.Failure();
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  CWindowStack* stack = CWindowStack::GetInstance();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return table->IsDealt(); }));
  const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  const int specialsAtDeal = SpecialCount(*table, c.kind);
  ASSERT_GT(specialsAtDeal, 0) << "the level deals its special card";

  int hints = 0;
  bool played = false;
  for (int press = 0; press < 120 && table->GetState() == TABLE_PLAYING && !played; ++press) {
    int resting = 0;
    ASSERT_TRUE(FramesUntil(harness, 600, [&] {
      resting = table->IsIdle() && !table->IsInputHold() && !tutorial->IsMoving() ? resting + 1 : 0;
      return table->GetState() != TABLE_PLAYING || resting >= 3;
    }));
    if (stack->Contains(tutorial)) {
      // The hint: of this level's kind, the first time such a card lies face up.
      ++hints;
      EXPECT_EQ(tutorial->GetLastHintKind(), c.kind);
      EXPECT_TRUE(player.tipShown.at(c.kind));
      const CCard* special = FindSpecial(*table, c.kind);
      ASSERT_NE(special, nullptr);
      EXPECT_TRUE(special->IsFaceUp()) << "the hint points at a face-up card";
      const float timeLeft = special->GetBombTimer().m_timeLeft;
      ASSERT_TRUE(harness.Run("0 frames 180\n0 shot special_hint_" + std::to_string(c.level) + "\n")) << harness.Failure();
      special = FindSpecial(*table, c.kind);
      ASSERT_NE(special, nullptr);
      EXPECT_FLOAT_EQ(special->GetBombTimer().m_timeLeft, timeLeft) << "the bomb waits while its hint is read";
      // The click that closes the hint plays nothing, even on a card.
      const size_t cards = table->GetTableau().size() + table->GetStock().size();
      ASSERT_TRUE(harness.Run(PressAt(*table, *special) + "0 frames 40\n")) << harness.Failure();
      EXPECT_FALSE(stack->Contains(tutorial)) << "a click closes the hint";
      EXPECT_EQ(table->GetTableau().size() + table->GetStock().size(), cards) << "the closing click played nothing";
      continue;
    }
    // The special card as soon as the table takes it, else the obvious card or the stock.
    const CCard* special = FindSpecial(*table, c.kind);
    if (hints > 0 && special && table->IsPlayable(*special)) {
      const int before = SpecialCount(*table, c.kind);
      ASSERT_TRUE(harness.Run(PressAt(*table, *special) + "0 frames 90\n")) << harness.Failure();
      ASSERT_TRUE(harness.Run("0 shot special_played_" + std::to_string(c.level) + "\n")) << harness.Failure();
      EXPECT_LT(SpecialCount(*table, c.kind), before) << "the special card was played";
      played = true;
      continue;
    }
    ASSERT_GE(moru_harness::PlayLevel(harness, 1, 30), 0) << harness.Failure();
  }
  EXPECT_EQ(hints, 1) << "the hint comes once";
  EXPECT_TRUE(played) << "the player played the special card";
  EXPECT_NE(table->GetState(), TABLE_LOST_BY_BOMB);
  // No second hint for the rest of the level.
  for (int press = 0; press < 20 && table->GetState() == TABLE_PLAYING; ++press) {
    ASSERT_GE(moru_harness::PlayLevel(harness, 1, 30), 0) << harness.Failure();
    EXPECT_FALSE(stack->Contains(tutorial)) << "a second hint, press " << press;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialCardHintsTest,
                         ::testing::Values(SSpecial{11, SFeatureScan::FEATURE_CHAINED, "chained"},
                                           SSpecial{21, SFeatureScan::FEATURE_LOCK_AND_KEY, "lock"},
                                           SSpecial{31, SFeatureScan::FEATURE_TURNOVER, "turnover"},
                                           SSpecial{41, SFeatureScan::FEATURE_BOMB, "bomb"}),
                         [](const ::testing::TestParamInfo<SSpecial>& info) { return std::string(info.param.name); });

}  // namespace
