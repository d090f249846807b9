// The rules of the table, with every press made by the engine mouse at a cursor over a place
// and resolved by the table's own hit tests: what may be played, chains with their automatic
// draw, locks and keys, stock draws, points and the panel's delays, and the end of a level.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "table/ModelCache.h"
#include "core/InputMouseWinPC.h"
#include "particles/ParticleEffect.h"
#include "table/TableParticleEffect.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

using play_test::SDatCard;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

class CRulesTest : public play_test::CTableTest {};

}  // namespace

TEST_F(CRulesTest, WhatMayGoOnTheOpenCard) {
  DealRow({L"Card_1"}, {{1, 2, 0, 0}, {1, 3, 0, 0}});
  struct SCase {
    int kind, value, openKind, openValue;
    bool legal;
  } cases[] = {
      {1, 5, 2, 6, true},   {3, 5, 4, 4, true},   {1, 13, 1, 1, true}, {4, 1, 2, 13, true},
      {1, 7, 1, 7, false},  {1, 7, 3, 9, false},  {5, 0, 1, 7, true},  {2, 9, 5, 0, true},
      {1, 12, 1, 1, false}, {2, 2, 2, 13, false},
  };
  for (const SCase& c : cases) {
    CCard card, open;
    card.SetKind(c.kind);
    card.SetValue(c.value);
    open.SetKind(c.openKind);
    open.SetValue(c.openValue);
    EXPECT_EQ(table.CanPlay(card, open), c.legal) << c.value << " on " << c.openValue;
  }
}

TEST_F(CRulesTest, PlayedCardFliesToTheOpenPlaceAndScores) {
  // Places 1 to 3 hold 5, 9, 7; the stock one card (2); the open card is a 6.
  DealRow({L"Card_1", L"Card_2", L"Card_3"}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {3, 7, 0, 0}, {4, 2, 0, 0}, {1, 6, 0, 0}});
  PressPlace(2);  // 9 on 6: refused with a shake
  EXPECT_TRUE(OnPlace(2)->IsMissedMove());
  EXPECT_EQ(Count(L"Karta_podergivayutsya"), 1);
  EXPECT_EQ(table.GetUndoCount(), 0);

  PressPlace(1);  // 5 on 6
  EXPECT_EQ(OnPlace(1), nullptr);
  ASSERT_EQ(table.GetOpenPile().size(), 2u);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 5);
  EXPECT_EQ(table.GetScore(), 70);
  ASSERT_EQ(panel.points.size(), 1u);
  EXPECT_FLOAT_EQ(panel.points[0].second, 1.0f);  // the trail's flight time
  EXPECT_EQ(table.GetUndoHistory().front().m_kind, 1);
  // The one-second move runs at double speed: landed after half a second.
  Run(0.45f);
  EXPECT_TRUE(table.GetOpenPile().front().IsMoving());
  Run(0.1f);
  EXPECT_FALSE(table.GetOpenPile().front().IsMoving());
  EXPECT_EQ(table.GetOpenPile().front().GetPosition().x, kOpen.x);

  // The open place pulses the open card; the stock place draws and ends the combo, with no
  // hint since neither the 9 nor the 7 goes on the open 5.
  Press(kOpen);
  EXPECT_TRUE(table.GetOpenPile().front().IsMoving());
  Run(1.0f);
  Press(kDeck);
  EXPECT_EQ(panel.resets, 1);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 2);
  EXPECT_TRUE(table.GetStock().empty());
  EXPECT_EQ(Count(L"Propuschennyi_hod"), 0);
  // An empty stock still ends the combo; no legal move then ends the level on landing.
  Press(kDeck);
  EXPECT_EQ(panel.resets, 2);
  Run(1.0f);
  EXPECT_EQ(table.GetState(), -1);
  EXPECT_EQ(panel.locks, 1);
}

TEST_F(CRulesTest, DrawWithAPlayableCardHintsItAndTheLevelGoesOnWithStockLeft) {
  DealRow({L"Card_1"}, {{1, 9, 0, 0}, {2, 3, 0, 0}, {2, 8, 0, 0}, {1, 2, 0, 0}});
  // The open card is a 2; the 9 is not playable and the stock holds 3 then 8 (8 drawn first).
  Press(kDeck);
  EXPECT_EQ(Count(L"Propuschennyi_hod"), 0);
  Run(1.0f);
  EXPECT_EQ(table.GetState(), 0);  // stock left: never lost for want of moves
  Press(kDeck);                    // the 9 could go on the 8
  EXPECT_EQ(Count(L"Propuschennyi_hod"), 1);
  EXPECT_TRUE(OnPlace(1)->IsMissedMove());
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 3);
  Run(1.0f);
  EXPECT_EQ(table.GetState(), -1);
}

TEST_F(CRulesTest, ChainedFiveOnTheOnlySixSpendsItAndDrawsAtOnce) {
  DealRow({L"Card_Blocked_1", L"Card_2"}, {{1, 5, 0, 0}, {2, 12, 0, 0}, {3, 4, 0, 0}, {1, 6, 0, 0}});
  ASSERT_TRUE(OnPlace(1)->IsChained());
  PressPlace(1);
  ASSERT_NE(OnPlace(1), nullptr);
  EXPECT_FALSE(OnPlace(1)->IsChained());
  EXPECT_EQ(table.GetScore(), 70);
  ASSERT_EQ(table.GetRemovedCards().size(), 1u);
  EXPECT_EQ(table.GetRemovedCards().front().GetValue(), 6);
  // The stock's 4 was drawn at once; one undo takes back the draw and the chain.
  ASSERT_EQ(table.GetOpenPile().size(), 1u);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 4);
  ASSERT_EQ(table.GetUndoHistory().size(), 2u);
  EXPECT_EQ(table.GetUndoHistory().front().m_kind, 2);
  EXPECT_EQ(table.GetUndoHistory().back().m_kind, 3);
  EXPECT_EQ(table.GetUndoHistory().back().m_position.z, 1.0f);
  EXPECT_EQ(Count(L"Tcepochka_na_karte"), 1);
  // The 5 now plays as any card.
  Run(1.0f);
  PressPlace(1);
  EXPECT_EQ(OnPlace(1), nullptr);
  EXPECT_EQ(table.GetScore(), 140);
}

// The panel counts new points when the newest card trail arrives, or after 1.003 s when no
// trail is listed (a chain or a pair as the first move).
TEST_F(CRulesTest, PointsReachThePanelWithTheTrailOrAfter1003) {
  struct SCase {
    const char* what;
    std::vector<std::wstring> places;
    std::vector<SDatCard> cards;
    int playFirst;  // a place played half a second before, its trail still flying; 0: none
    int points;
    float delay;
  } cases[] = {
      {"a chain, no trail", {L"Card_Blocked_1", L"Card_2"}, {{1, 5, 0, 0}, {2, 12, 0, 0}, {3, 4, 0, 0}, {1, 6, 0, 0}}, 0, 70, 1.003f},
      {"a pair, no trail",
       {L"Card_lock_1", L"Card_key_2", L"Card_3"},
       {{1, 3, 0, 0}, {1, 4, 0, 0}, {1, 8, 0, 0}, {2, 11, 0, 0}, {2, 9, 0, 0}},
       0,
       140,
       1.003f},
      {"a chain while a trail flies", {L"Card_Blocked_1", L"Card_2"}, {{1, 8, 0, 0}, {2, 7, 0, 0}, {3, 4, 0, 0}, {1, 6, 0, 0}}, 2, 70, 1.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    DealRow(c.places, c.cards);
    if (c.playFirst) {
      PressPlace(c.playFirst);
      Run(0.5f);
    }
    const int score = table.GetScore();
    panel.points.clear();
    PressPlace(1);
    EXPECT_EQ(table.GetScore(), score + c.points);
    ASSERT_EQ(panel.points.size(), 1u);
    EXPECT_EQ(panel.points[0].first, table.GetScore());
    EXPECT_NEAR(panel.points[0].second, c.delay, 1e-6f);
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CRulesTest, LockWaitsForItsKeyFaceUp) {
  // The key's place lies under the card of place 3 (higher in Y, same spot): face down.
  std::vector<SPlaceLayout> places = {{L"Card_lock_1", V(-300, 0, 100)},
                                    {L"Card_key_2", V(-200, 0, 100)},
                                    {L"Card_3", V(-200, 5, 100)}};
  Deal(places, {{1, 3, 0, 0}, {1, 4, 0, 0}, {1, 8, 0, 0}, {1, 11, 0, 0}, {2, 9, 0, 0}});
  ASSERT_EQ(OnPlace(1)->GetKind(), 6);
  ASSERT_FALSE(OnPlace(2)->IsFaceUp());
  PressPlace(1);  // lock with its key face down: a shake
  EXPECT_TRUE(OnPlace(1)->IsMissedMove());
  EXPECT_NE(OnPlace(1), nullptr);

  Press(V(-200, 0, 100));  // the 8 on the open 9, uncovering the key
  EXPECT_EQ(OnPlace(3), nullptr);
  Run(1.0f);
  ASSERT_TRUE(OnPlace(2)->IsFaceUp());
  const int open = table.GetOpenPile().front().GetValue();
  PressPlace(1);  // whatever the open card: both leave, the open card stays
  EXPECT_EQ(OnPlace(1), nullptr);
  EXPECT_EQ(OnPlace(2), nullptr);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), open);
  EXPECT_EQ(table.GetUndoHistory().front().m_kind, 4);
  EXPECT_EQ(Count(L"Zamok_i_klyuch"), 1);
  // The pair's flight has no pictures here: it ends at once, and the emptied table is won
  // with the stock's cards counted.
  EXPECT_TRUE(table.GetLockKeyFlights().empty());
  EXPECT_EQ(table.GetState(), 1);
  EXPECT_EQ(table.GetScore(), 70 + 140 + 300 * static_cast<int>(table.GetStock().size()));
}

TEST_F(CRulesTest, WinFliesTheStockOffAndCountsItsCards) {
  struct SCase {
    int stockCards;
    std::vector<float> delays;
  } cases[] = {{10, {1.0f, 1.3f, 1.6f}}, {2, {1.0f, 1.75f}}, {0, {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.stockCards);
    std::vector<SDatCard> cards = {{1, 5, 0, 0}};
    for (int i = 0; i < c.stockCards; ++i) cards.push_back({2, 10, 0, 0});
    cards.push_back({1, 6, 0, 0});
    panel.points.clear();
    DealRow({L"Card_1"}, cards);
    PressPlace(1);
    EXPECT_EQ(table.GetState(), 0);  // the end check waits for the landing
    int frames = 1;
    while (table.GetState() == 0 && frames < 60) {
      Frame();
      ++frames;
    }
    ASSERT_EQ(table.GetState(), 1);
    EXPECT_EQ(frames, 30);  // the one-second move at double speed
    EXPECT_EQ(table.GetScore(), 70 + 300 * c.stockCards);
    int i = 0;
    for (auto it = table.GetStock().rbegin(); it != table.GetStock().rend() && i < 3; ++it, ++i) {
      if (i < static_cast<int>(c.delays.size())) {
        EXPECT_NEAR(it->GetMotion(CCard::MOTION_FLY_OFF).m_time, -c.delays[i], 0.05f);
      }
    }
    const float last = c.stockCards == 0 ? 0.25f : 1.0f + (c.stockCards - 1) * std::min(3.0f / c.stockCards, 0.75f);
    ASSERT_FALSE(panel.points.empty());
    EXPECT_NEAR(panel.points.back().second, last + 8.0f / 3.0f, 1e-4f);
    EXPECT_EQ(panel.points.back().first, table.GetScore());
  }
}

TEST_F(CRulesTest, NoDrawWhileANewStockCardFliesIn) {
  DealRow({L"Card_1"}, {{1, 9, 0, 0}, {2, 3, 0, 0}, {2, 8, 0, 0}, {1, 2, 0, 0}});
  CCard& front = const_cast<CCard&>(table.GetStock().front());
  front.MoveTo(V(0, 0, 0), 0.0f, 0.0f, 1.0f);
  Press(kDeck);
  EXPECT_EQ(table.GetStock().size(), 2u);
  EXPECT_EQ(panel.resets, 1);
}

TEST_F(CRulesTest, FaceUpPassAndPressesOnOverlappingPlaces) {
  // Place 2 lies over place 1 (higher in Y, overlapping by half): 1 is covered. Place 4 lies
  // over place 3 only in the strip the rectangles leave out (z 43 to 45): both stay face up.
  std::vector<SPlaceLayout> places = {{L"Card_1", V(0, 0, 0)},
                                    {L"Card_2", V(30, 1, 0)},
                                    {L"Card_3", V(200, 0, 0)},
                                    {L"Card_4", V(200, 1, 88)}};
  Deal(places, {{1, 9, 0, 0}, {2, 8, 0, 0}, {2, 5, 0, 0}, {3, 7, 0, 0}, {1, 2, 0, 0}, {2, 6, 0, 0}});
  EXPECT_FALSE(OnPlace(1)->IsFaceUp());
  EXPECT_TRUE(OnPlace(2)->IsFaceUp());
  EXPECT_TRUE(OnPlace(3)->IsFaceUp());
  EXPECT_TRUE(OnPlace(4)->IsFaceUp());
  // The tableau is sorted by depth: the covering cards at the back.
  EXPECT_GE(table.GetTableau().back().GetPosition().y, table.GetTableau().front().GetPosition().y);

  // Over the strip both glow; the press takes the upper card (the 7 on the open 6).
  cursor.position = V(200, 0, 44);
  Frame();
  Run(0.2f);
  EXPECT_GT(OnPlace(3)->GetHoverGlow(), 0.0f);
  EXPECT_GT(OnPlace(4)->GetHoverGlow(), 0.0f);
  Press(V(200, 0, 44));
  EXPECT_EQ(OnPlace(4), nullptr);
  EXPECT_NE(OnPlace(3), nullptr);

  // Playing the upper card of the covered pair turns the lower one over, animated.
  Run(1.0f);
  Press(V(10, 0, 0));  // over both places: the upper 8 goes on the 7
  EXPECT_EQ(OnPlace(2), nullptr);
  EXPECT_FALSE(OnPlace(1)->IsFaceUp());
  EXPECT_TRUE(OnPlace(1)->IsFlipping());
  Run(1.0f);
  EXPECT_TRUE(OnPlace(1)->IsFaceUp());
  EXPECT_EQ(table.GetScore(), 140);
}

// A card lies face down when a card higher in Y puts one of its nine points (corners, side
// midpoints, centre) on its place, or takes one of its four corners on its own place; each
// row is found by one of the tests alone.
TEST_F(CRulesTest, WhichCardsACardCovers) {
  using Box = zelmath::AABBox3<float>;
  const Box card(-30, 0, -45, 30, 0, 45);
  const V up(1, 0, 0);  // along x: the rectangles are not turned
  struct SCase {
    const char* what;
    SPlaceLayout lower, upper;
    bool covered;
  } cases[] = {
      {"a small card on the middle of a large one: the upper's points",
       {L"Card_1", V(0, 0, 0), up, Box(-60, 0, -90, 60, 0, 90)}, {L"Card_2", V(0, 1, 0), up, Box(-10, 0, -10, 10, 0, 10)}, true},
      {"a small card under a large one, clear of its points: the lower's corners",
       {L"Card_1", V(15, 0, 22), up, Box(-5, 0, -5, 5, 0, 5)}, {L"Card_2", V(0, 1, 0), up, card}, true},
      {"a narrow card under the upper's side midpoint only",
       {L"Card_1", V(0, 0, 142), up, Box(-5, 0, -100, 5, 0, 100)}, {L"Card_2", V(0, 1, 0), up, card}, true},
      {"the strip the shrunk rectangles leave out", {L"Card_1", V(0, 0, 0), up, card}, {L"Card_2", V(0, 1, 88), up, card}, false},
      {"the same spot at the same depth", {L"Card_1", V(0, 0, 0), up, card}, {L"Card_2", V(0, 0, 0), up, card}, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Deal({c.lower, c.upper}, {{1, 9, 0, 0}, {2, 8, 0, 0}, {2, 5, 0, 0}, {1, 2, 0, 0}});
    EXPECT_EQ(OnPlace(1)->IsFaceUp(), !c.covered);
    EXPECT_TRUE(OnPlace(2)->IsFaceUp());
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CRulesTest, ABombThatRunsOutEndsTheLevelEvenWithStockLeft) {
  struct SCase {
    bool playIt;  // the bomb card is played before its time is up
    int state;
  } cases[] = {{false, -2}, {true, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.playIt);
    // A bomb 5 and a 9 (no move for the 9); the stock holds a 3 and a 2; the open card a 6.
    DealRow({L"Card_bomb_1", L"Card_2"}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {3, 3, 0, 0}, {1, 2, 0, 0}, {1, 6, 0, 0}});
    ASSERT_TRUE(OnPlace(1)->GetBombTimer().m_armed);
    const int explosions = Count(L"Vremya");
    Run(30.0f);
    if (c.playIt) PressPlace(1);
    Run(4.9f);
    EXPECT_EQ(table.GetState(), 0);
    Run(0.2f);
    EXPECT_EQ(table.GetState(), c.state);
    EXPECT_EQ(Count(L"Vremya") - explosions, c.playIt ? 0 : 1);
    EXPECT_FALSE(table.GetStock().empty());
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CRulesTest, ALevelLostToABombWaitsForItsEffectUnlessTheEffectCanNeverEnd) {
  fakes.effectsLoad = true;
  CModelCache::GetInstance()->PreloadCardResources();
  auto* effect = static_cast<play_test::CFakeEffect*>(CModelCache::GetInstance()->GetCardsTimeEffect());
  ASSERT_NE(effect, nullptr);
  for (bool canEnd : {true, false}) {
    SCOPED_TRACE(canEnd ? "an effect that ends" : "an effect that can never end");
    effect->ended = false;
    effect->canEnd = canEnd;
    table.LoadResources(L"Sea");
    DealRow({L"Card_bomb_1", L"Card_2"}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {3, 3, 0, 0}, {1, 2, 0, 0}, {1, 6, 0, 0}});
    Run(35.2f);
    ASSERT_EQ(table.GetState(), -2);
    EXPECT_EQ(table.IsIdle(), !canEnd);
    effect->ended = true;
    EXPECT_TRUE(table.IsIdle());
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

// The adapter over the engine's effect tells an effect that can never end: one without emitters.
TEST(TableParticleEffectTest, AnEffectWithoutEmittersCanNeverEnd) {
  CTableParticleEffect empty(new ParticleEngine::CParticleEffect());
  empty.Start(1, 0.0f);
  empty.Update(1.0f);
  EXPECT_FALSE(empty.IsEffectWorkEnd());
  EXPECT_FALSE(empty.CanEnd());
  EXPECT_FALSE(empty.CanEnd());
}

TEST_F(CRulesTest, AnAnimatedDealWithAnEmptyStockStartsPlayWhenItLands) {
  // Two places, three cards: nothing is left for the stock, whose landing would start play.
  Deal({{L"Card_1", V(-100, 0, 100)}, {L"Card_2", V(100, 0, 100)}}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {1, 6, 0, 0}},
       true);
  ASSERT_TRUE(table.GetStock().empty());
  EXPECT_FALSE(table.IsDealt());
  Run(0.5f);
  EXPECT_FALSE(table.IsDealt()) << "still flying";
  Run(2.0f);
  ASSERT_TRUE(table.IsDealt());
  EXPECT_EQ(table.GetState(), 0) << "cards turning face up are no reason to end";
  PressPlace(1);
  EXPECT_EQ(OnPlace(1), nullptr);
}

// The level files refuse kinds and values no card has, but the drawing and the flights do not
// rely on it: a card whose picture index lies beyond the card pictures is drawn and flown with
// no picture, never read past them.
TEST_F(CRulesTest, ACardBeyondThePicturesIsDrawnAndFlownWithoutOne) {
  fakes.AddModelFile(L"Card.ZELM");
  fakes.AddModelFile(L"Sea_CardBack.ZELM");
  CModelCache::GetInstance()->PreloadCardResources();
  CModelCache::GetInstance()->LoadCardBack(L"Sea");
  DealRow({L"Card_Blocked_1", L"Card_2"}, {{1, 10, 0, 0}, {1, 5, 0, 0}, {2, 3, 0, 0}, {1, 11, 0, 0}});
  // Values 87 and 88 (picture indexes 86 and 87 of 59), set on the table itself.
  ASSERT_NE(OnPlace(1), nullptr);
  ASSERT_EQ(table.GetOpenPile().size(), 1u);
  const_cast<CCard*>(OnPlace(1))->SetValue(87);
  const_cast<CCard&>(table.GetOpenPile().back()).SetValue(88);
  ASSERT_GT(OnPlace(1)->GetIndex(), static_cast<int>(table.GetCardModels().size()));
  table.Render();
  PressPlace(1);  // the open 88 spent on the chained 87
  ASSERT_EQ(table.GetChainFlights().size(), 1u);
  EXPECT_EQ(table.GetChainFlights().front().m_flyingModel, nullptr);
  EXPECT_NE(table.GetChainFlights().front().m_chainModel, nullptr);
  for (int i = 0; i < 60; ++i) {
    Frame();
    table.Render();
  }
  EXPECT_TRUE(table.GetChainFlights().empty());
  EXPECT_FALSE(OnPlace(1)->IsChained());
}
