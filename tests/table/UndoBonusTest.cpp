// Undo and bonuses on a table of fake places, every press resolved by the table's hit tests:
// each kind of move taken back with its animation, presses held until undone cards land, the
// gather and its one-step undo, the joker, five more stock cards and continuing a level that
// ran out of moves, and the closed cards shown for five seconds.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"
#include "table/ModelCache.h"

using play_test::SDatCard;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

class CUndoBonusTest : public play_test::CTableTest {
 protected:
  const SCardMotion& Move(const CCard& card) const { return card.GetMotion(CCard::MOTION_MOVE); }
  std::vector<int> History() const {
    std::vector<int> kinds;
    for (const SUndoRecord& r : table.GetUndoHistory()) kinds.push_back(r.m_kind);
    return kinds;
  }
};

void ExpectNear(const V& a, const V& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST_F(CUndoBonusTest, PlayedCardFliesBackAndPressesWaitUntilItLands) {
  // Place 2 lies over place 1; the 5 on it goes onto the open 6 and is taken back.
  std::vector<SPlaceLayout> places = {{L"Card_1", V(0, 0, 0)}, {L"Card_2", V(30, 1, 0)},
                                    {L"Card_3", V(300, 0, 0)}};
  Deal(places, {{1, 9, 0, 0}, {2, 5, 0, 0}, {3, 7, 0, 0}, {2, 2, 0, 0}, {1, 6, 0, 0}});
  ASSERT_FALSE(OnPlace(1)->IsFaceUp());
  PressPlace(2);
  Run(1.0f);
  ASSERT_TRUE(OnPlace(1)->IsFaceUp());
  ASSERT_EQ(table.GetScore(), 70);

  table.UndoMove();
  EXPECT_EQ(Count(L"Karta_pereletaet"), 2);
  ASSERT_NE(OnPlace(2), nullptr);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 6);
  ExpectNear(Move(*OnPlace(2)).m_target, V(30, 1, 0));
  EXPECT_TRUE(table.IsInputHold());
  EXPECT_EQ(table.GetUndoCount(), 0);
  Press(V(300, 0, 0));  // the 7 on the 6 is legal, but undone cards are still flying
  EXPECT_NE(OnPlace(3), nullptr);
  Run(0.6f);
  EXPECT_FALSE(table.IsInputHold());
  ExpectNear(OnPlace(2)->GetPosition(), V(30, 1, 0));
  EXPECT_FALSE(OnPlace(1)->IsFaceUp() && !OnPlace(1)->IsFlipping()) << "covered again";
  Run(1.0f);
  EXPECT_FALSE(OnPlace(1)->IsFaceUp());
  EXPECT_EQ(table.GetScore(), 70);  // points stay
  Press(V(300, 0, 0));
  EXPECT_EQ(OnPlace(3), nullptr);
}

TEST_F(CUndoBonusTest, OneUndoTakesBackAChainAndItsAutomaticDraw) {
  DealRow({L"Card_Blocked_1", L"Card_2"}, {{1, 5, 0, 0}, {2, 12, 0, 0}, {3, 4, 0, 0}, {1, 6, 0, 0}});
  PressPlace(1);
  ASSERT_EQ(table.GetOpenPile().front().GetValue(), 4);
  ASSERT_EQ(table.GetUndoCount(), 2);
  Run(1.0f);

  table.UndoMove();
  EXPECT_EQ(table.GetUndoCount(), 0);
  EXPECT_TRUE(OnPlace(1)->IsChained());
  ASSERT_EQ(table.GetOpenPile().size(), 1u);
  const CCard& open = table.GetOpenPile().front();
  EXPECT_EQ(open.GetValue(), 6);
  ExpectNear(Move(open).m_start, V(700, 0, 0));
  ExpectNear(Move(open).m_target, kOpen);
  EXPECT_TRUE(table.GetRemovedCards().empty());
  ASSERT_EQ(table.GetStock().size(), 1u);
  EXPECT_EQ(table.GetStock().back().GetValue(), 4);
  Run(1.0f);
  EXPECT_FALSE(table.GetStock().back().IsFaceUp());
  EXPECT_EQ(table.GetScore(), 70);
}

// Every move turns the face-up turnover cards to their other side; one undo turns them back
// once, also when it takes back a chain together with its automatic draw.
TEST_F(CUndoBonusTest, OneUndoTurnsTheTurnoverCardsBackOnce) {
  struct SCase {
    const char* move;
    int place;  // 0: the stock place
  } cases[] = {{"a played card", 3}, {"a stock draw", 0}, {"a chain and its automatic draw", 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.move);
    // A chained 5, a turnover 9 (other side 11) that never plays, a 7; the stock a 4; the open
    // card a 6.
    DealRow({L"Card_Blocked_1", L"Card_Turnover_2", L"Card_3"},
            {{1, 5, 0, 0}, {1, 9, 2, 11}, {3, 7, 0, 0}, {3, 4, 0, 0}, {1, 6, 0, 0}});
    ASSERT_TRUE(OnPlace(2)->IsFaceUp());
    const int side = OnPlace(2)->GetIndex();
    Press(c.place ? table.GetPlaces()[c.place - 1]->GetPosition3D() : kDeck);
    Run(1.5f);
    ASSERT_NE(OnPlace(2)->GetIndex(), side);
    table.UndoMove();
    EXPECT_EQ(table.GetUndoCount(), 0);
    Run(1.5f);
    EXPECT_FALSE(OnPlace(2)->IsFlipping());
    EXPECT_TRUE(OnPlace(2)->IsFaceUp());
    EXPECT_EQ(OnPlace(2)->GetIndex(), side);
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CUndoBonusTest, UndoneLockAndKeyDropFromAbove) {
  DealRow({L"Card_lock_1", L"Card_key_2", L"Card_3"}, {{1, 3, 0, 0}, {1, 4, 0, 0}, {1, 8, 0, 0}, {2, 11, 0, 0}, {2, 9, 0, 0}});
  PressPlace(1);
  ASSERT_EQ(OnPlace(1), nullptr);
  ASSERT_EQ(History(), (std::vector<int>{4, 5}));
  table.UndoMove();
  EXPECT_EQ(table.GetUndoCount(), 0);
  EXPECT_TRUE(table.GetRemovedCards().empty());
  for (int number : {1, 2}) {
    SCOPED_TRACE(number);
    ASSERT_NE(OnPlace(number), nullptr);
    const V home = OnPlace(number)->GetHomePosition();
    ExpectNear(Move(*OnPlace(number)).m_start, home + V(0, 0, 500));
    ExpectNear(Move(*OnPlace(number)).m_target, home);
  }
  EXPECT_EQ(OnPlace(1)->GetKind(), 6);
  EXPECT_EQ(OnPlace(2)->GetKind(), 7);
}

TEST_F(CUndoBonusTest, GatherTakesEveryFaceUpCardAndOneUndoBringsThemBack) {
  struct SCase {
    std::vector<std::wstring> places;
    std::vector<SDatCard> cards;
    int openTop;  // the last gathered card
  } cases[] = {
      // 4, 9, a lock and a key, lowest first: the 9 ends on top, the pair leaves.
      {{L"Card_1", L"Card_2", L"Card_lock_3", L"Card_key_4"},
       {{1, 4, 0, 0}, {2, 9, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {3, 3, 0, 0}, {4, 12, 0, 0}},
       9},
      // Three cards and a pair.
      {{L"Card_1", L"Card_key_2", L"Card_3", L"Card_lock_4", L"Card_5"},
       {{1, 2, 0, 0}, {1, 1, 0, 0}, {2, 7, 0, 0}, {1, 1, 0, 0}, {3, 11, 0, 0}, {4, 12, 0, 0}},
       11},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.places.size());
    DealRow(c.places, c.cards);
    const size_t onTable = table.GetTableau().size();
    const size_t open = table.GetOpenPile().size();
    const int score = table.GetScore();
    table.BonusGatherOpenCards();
    EXPECT_TRUE(table.GetTableau().empty());
    EXPECT_EQ(table.GetOpenPile().size(), open + onTable - 2);
    EXPECT_EQ(table.GetOpenPile().front().GetValue(), c.openTop);
    EXPECT_EQ(table.GetRemovedCards().size(), 2u);
    EXPECT_EQ(table.GetScore(), score + 70 * static_cast<int>(onTable));
    EXPECT_EQ(table.GetUndoCount(), static_cast<int>(onTable) + 1);
    EXPECT_EQ(History().back(), 0);
    EXPECT_EQ(History().front(), 8);
    Run(0.2f);

    table.UndoMove();
    EXPECT_EQ(table.GetUndoCount(), 0);
    EXPECT_EQ(table.GetTableau().size(), onTable);
    EXPECT_EQ(table.GetOpenPile().size(), open);
    EXPECT_TRUE(table.GetRemovedCards().empty());
    EXPECT_TRUE(table.IsInputHold());
    // The pair comes back first (key, then lock), the first card gathered last.
    std::vector<std::pair<int, float>> delays;
    for (const CCard& card : table.GetTableau()) delays.push_back({card.GetPlaceIndex(), -Move(card).m_time});
    std::sort(delays.begin(), delays.end(), [](auto a, auto b) { return a.second < b.second; });
    const int lastPlace = static_cast<int>(c.places.size());
    int key = 0, lock = 0;
    for (int i = 0; i < lastPlace; ++i) {
      if (c.places[i].find(L"key") != std::wstring::npos) key = i + 1;
      if (c.places[i].find(L"lock") != std::wstring::npos) lock = i + 1;
    }
    EXPECT_EQ(delays[0].first, key);
    EXPECT_EQ(delays[1].first, lock);
    EXPECT_EQ(delays.back().first, 1);
    EXPECT_NEAR(delays[0].second, 0.2f, 1e-4f);
    EXPECT_NEAR(delays.back().second, 0.2f * onTable, 1e-4f);
    Run(2.0f);
    for (int i = 1; i <= lastPlace; ++i) {
      ASSERT_NE(OnPlace(i), nullptr);
      ExpectNear(OnPlace(i)->GetPosition(), OnPlace(i)->GetHomePosition());
    }
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CUndoBonusTest, GatherWithNothingFaceUpLeavesNoRecordButStepsTheCombo) {
  std::vector<SPlaceLayout> places = {{L"Card_1", V(0, 0, 0)}, {L"Card_2", V(0, 1, 0)}};
  Deal(places, {{1, 4, 0, 0}, {1, 9, 0, 0}, {2, 2, 0, 0}, {2, 3, 0, 0}});
  // Only the upper card lies face up: hide it to leave nothing to gather.
  const_cast<CCard*>(OnPlace(2))->SetFaceUp(false);
  const size_t points = panel.points.size();
  table.BonusGatherOpenCards();
  EXPECT_EQ(table.GetUndoCount(), 0);
  EXPECT_EQ(table.GetTableau().size(), 2u);
  ASSERT_EQ(panel.points.size(), points + 1);
  EXPECT_EQ(panel.points.back().first, 0);
  table.UndoMove();  // an empty history: nothing happens
  EXPECT_EQ(table.GetTableau().size(), 2u);
}

TEST_F(CUndoBonusTest, JokerBecomesTheOpenCardAndLeavesOnUndo) {
  DealRow({L"Card_1"}, {{1, 9, 0, 0}, {2, 3, 0, 0}, {1, 2, 0, 0}});
  EXPECT_EQ(table.GetOpenCardKind(), 1);
  table.BonusAddJoker();
  EXPECT_EQ(table.GetOpenCardKind(), 5);
  EXPECT_EQ(Count(L"Bonus_dzhoker"), 1);
  EXPECT_EQ(History(), (std::vector<int>{6}));
  ExpectNear(Move(table.GetOpenPile().front()).m_start, V(500, 0, 500));
  Run(0.6f);
  PressPlace(1);  // any card goes on the joker
  EXPECT_EQ(OnPlace(1), nullptr);
  Run(1.0f);
  table.UndoMove();  // the 9
  table.UndoMove();  // the joker flies away
  EXPECT_EQ(table.GetOpenCardKind(), 1);
  EXPECT_EQ(Count(L"Bonus_dzhoker"), 2);
  EXPECT_TRUE(table.GetJokerCard().IsMoving());
  ExpectNear(Move(table.GetJokerCard()).m_start, kOpen);
  ExpectNear(Move(table.GetJokerCard()).m_target, V(500, 0, 500));
}

TEST_F(CUndoBonusTest, FiveMoreStockCardsAndContinuingAfterNoMoves) {
  // The 9 never fits: three draws empty the stock and the level is lost.
  DealRow({L"Card_1"}, {{1, 9, 0, 0}, {2, 3, 0, 0}, {2, 4, 0, 0}, {2, 5, 0, 0}, {1, 2, 0, 0}});
  ASSERT_EQ(table.GetStock().size(), 3u);
  table.BonusAddCards();
  ASSERT_EQ(table.GetStock().size(), 8u);
  // The old cards are drawn first: they stay at the back.
  auto it = table.GetStock().rbegin();
  for (int value : {5, 4, 3}) EXPECT_EQ((it++)->GetValue(), value);
  EXPECT_EQ(table.GetUndoCount(), 0);
  EXPECT_TRUE(table.GetStock().front().IsMoving());
  Press(kDeck);  // refused while the new cards fly in
  EXPECT_EQ(table.GetStock().size(), 8u);
  table.DeletePlaces();
  table.ReleaseModels();

  DealRow({L"Card_1"}, {{1, 9, 0, 0}, {2, 3, 0, 0}, {2, 4, 0, 0}, {2, 5, 0, 0}, {1, 2, 0, 0}});
  for (int i = 0; i < 4; ++i) {
    Press(kDeck);
    Run(0.6f);
  }
  ASSERT_EQ(table.GetState(), -1);
  const int locks = panel.locks;
  table.ContinueWithExtraCards();
  EXPECT_EQ(table.GetState(), 0);
  EXPECT_EQ(table.GetStock().size(), 5u);
  EXPECT_EQ(panel.refreshes, 1);
  EXPECT_EQ(panel.locks, locks);
  Run(5.0f);
  EXPECT_EQ(table.GetState(), 0) << "stock left: play goes on";
}

TEST_F(CUndoBonusTest, ClosedCardsShowForFiveSeconds) {
  fakes.AddModelFile(L"Card.ZELM");
  fakes.AddModelFile(L"Sea_CardBack.ZELM");
  CModelCache::GetInstance()->PreloadCardResources();
  CModelCache::GetInstance()->LoadCardBack(L"Sea");
  std::vector<SPlaceLayout> places = {{L"Card_1", V(0, 0, 0)}, {L"Card_2", V(0, 1, 0)}};
  Deal(places, {{1, 4, 0, 0}, {1, 9, 0, 0}, {2, 2, 0, 0}, {2, 3, 0, 0}});
  ASSERT_TRUE(table.HasClosedCards());
  auto* back = static_cast<play_test::CFakeModel*>(table.GetCardModels().back());
  auto* openFace = static_cast<play_test::CFakeModel*>(table.GetCardModels()[OnPlace(2)->GetIndex()]);
  auto* closedFace = static_cast<play_test::CFakeModel*>(table.GetCardModels()[OnPlace(1)->GetIndex()]);
  auto drawn = [&](play_test::CFakeModel* model, const std::string& call) {
    model->calls.clear();
    table.Render();
    return std::count(model->calls.begin(), model->calls.end(), call);
  };
  EXPECT_EQ(drawn(closedFace, "Render"), 0);
  table.BonusShowClosedCards();
  EXPECT_EQ(Count(L"Bonus_zakrytye_karty"), 1);
  struct SAt {
    float seconds;
    float level;
  } at[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {4.5f, 0.5f}};
  float t = 0.0f;
  for (const SAt& a : at) {
    Run(a.seconds - t);
    t = a.seconds;
    EXPECT_NEAR(table.GetShowClosedLevel(), a.level, 0.05f) << a.seconds;
    EXPECT_TRUE(table.IsShowingClosedCards());
    if (a.level == 1.0f) {
      // At full show the closed face shows under a vanished back and the open card dims.
      EXPECT_EQ(drawn(closedFace, "Render"), 1);
      EXPECT_GE(drawn(back, "SetAlpha 0"), 1);
      EXPECT_GE(drawn(openFace, "SetAlpha 0.15"), 1);
    }
  }
  Run(5.1f - t);
  EXPECT_FALSE(table.IsShowingClosedCards());
  EXPECT_EQ(table.GetShowClosedLevel(), 0.0f);
  EXPECT_FALSE(OnPlace(1)->IsFaceUp());
  EXPECT_EQ(table.GetUndoCount(), 0);
  EXPECT_EQ(drawn(closedFace, "Render"), 0);
  EXPECT_EQ(drawn(openFace, "SetAlpha 0.15"), 0);
}
