// Dealing a level on a seeded generator: the shift, the split into tableau, stock and open
// pile, the top-up, locks and turnover places, help jokers, the layouts and the points scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "LevelFixture.h"
#include "core/Random.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

using play_test::CLevelTest;
using play_test::DatBytes;
using play_test::SDatCard;
using play_test::SDatDeck;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

// Builds small levels in memory, deals them with StartLevel, and checks where the cards end up. A
// test describes its level with Places and DeckOf and hands both to Load, which registers the
// layout, writes the deck file and loads the table. Where the result depends on chance, the
// generator is seeded between loading and dealing, often through SeedForShift, because the deal's
// first draw decides the shift. With a deck file the cards fill the places first, the last one
// left opens the pile, and those between form the stock.
std::vector<SPlaceLayout> Places(int count, std::vector<std::pair<int, const wchar_t*>> tagged = {}) {
  std::vector<SPlaceLayout> places;
  for (int i = 1; i <= count; ++i) {
    SPlaceLayout layout;
    layout.name = L"Card_" + std::to_wstring(i);
    for (const auto& tag : tagged) {
      if (tag.first == i) layout.name = tag.second;
    }
    layout.position = V(-200.0f + 20.0f * i, 0.0f, 100.0f);
    places.push_back(layout);
  }
  return places;
}

// Kind and value advance together, with periods 4 and 13, so the first 52 cards are all different.
// Card 5 (i = 4) is kind 1, value 5. Kinds stay within 1 to 4 and no card has a second side, so a
// joker or second side found after a deal came from somewhere else.
SDatDeck DeckOf(int cards, int id = 0) {
  SDatDeck deck{id, 0, {}};
  for (int i = 0; i < cards; ++i) deck.cards.push_back({1 + i % 4, 1 + i % 13, 0, 0});
  return deck;
}

// A seed whose first draw makes the deal's shift `shift`.
uint32_t SeedForShift(int shift) {
  // The loop has no upper bound, so ask just for shifts the formula can give, 0 to 11 in ordinary
  // draws. The search itself uses up the first draw of the seed it finds, which is why callers
  // pass the result to SRand again before dealing.
  for (uint32_t seed = 1;; ++seed) {
    zel::SRand(seed);
    if (static_cast<int>(zel::Rand() / 32767.0f * 12.0f) == shift) return seed;
  }
}

class CDealTest : public CLevelTest {
 protected:
  // Level `level` with `places` and the deck file `decks`, its table loaded.
  void Load(int level, const std::vector<SPlaceLayout>& places, const std::vector<SDatDeck>& decks) {
    // The layout has to be registered before LoadLevel asks for it. An empty deck list writes no
    // file at all, which is how a test gets a level without decks.
    fakes.AddLayout(L"Level_" + std::to_wstring(level) + L".ZELT", places);
    if (!decks.empty()) WriteDat(level, DatBytes(decks));
    table.LoadResources(L"Sea");
    table.LoadLevel(level);
  }
  ~CDealTest() override {
    // This body runs before the table member and the base fixture are destroyed, so the places and
    // models are released while the fakes still exist. Tests that make their own CZadezuved must
    // delete its places themselves.
    table.DeletePlaces();
    table.ReleaseModels();
  }
  CZadezuved table;
};

}  // namespace

TEST_F(CDealTest, ShiftFiveWrapsValuesAndZeroesJokers) {
  // With shift 5, 9 becomes 14 and wraps to 1, and 13 becomes 18 and wraps to 5. Both jokers turn
  // to 0, even the 31. The fifth card reaches 8 + 5 = 13, which is still a valid value and must
  // not wrap, and the sixth becomes 6.
  SDatDeck deck{0, 0, {{1, 9, 0, 0}, {2, 13, 0, 0}, {5, 7, 0, 0}, {5, 31, 0, 0}, {3, 8, 0, 0}, {4, 1, 0, 0}}};
  Load(1, Places(4), {deck});
  zel::SRand(SeedForShift(5));
  table.StartLevel(0, false, false);
  std::vector<std::pair<int, int>> dealt;
  for (const CCard& card : table.GetTableau()) dealt.push_back({card.GetKind(), card.GetValue()});
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 5}, {5, 0}, {5, 0}};
  EXPECT_EQ(dealt, expected);
  ASSERT_EQ(table.GetStock().size(), 1u);
  EXPECT_EQ(table.GetStock().front().GetValue(), 13);
  ASSERT_EQ(table.GetOpenPile().size(), 1u);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 6);
  EXPECT_TRUE(table.GetOpenPile().front().IsFaceUp());
}

TEST_F(CDealTest, FortyCardsOnTwentyEightPlaces) {
  Load(2, Places(28), {DeckOf(40)});
  table.StartLevel(0, false, false);
  EXPECT_EQ(table.GetTableau().size(), 28u);
  // 40 cards less 28 on places and 1 opened leave 11, so a stock below 20 is not filled up when
  // the deck comes from a file.
  EXPECT_EQ(table.GetStock().size(), 11u);
  EXPECT_EQ(table.GetOpenPile().size(), 1u);
  EXPECT_TRUE(table.IsDealt());
  EXPECT_EQ(table.GetState(), 0);
  EXPECT_EQ(table.GetPointsPerCard(), 70);
  int number = 1;
  // Place indices start at 1 and follow the order of the tableau list.
  for (const CCard& card : table.GetTableau()) EXPECT_EQ(card.GetPlaceIndex(), number++);
}

TEST_F(CDealTest, RandomDeckTopsTheStockUpToTwenty) {
  // A 52-card deck would leave 52 - 31 - 1 = 20 cards for the stock on 31 places, but just 11 on
  // 40, so the two sizes sit at and below the limit of 20.
  for (int places : {31, 40}) {
    CZadezuved random;
    fakes.AddLayout(L"Level_" + std::to_wstring(places) + L".ZELT", Places(places));
    random.LoadLevel(places);
    for (uint32_t seed : {1u, 2u, 3u}) {
      zel::SRand(seed);
      random.StartLevel(0, true, false);
      EXPECT_EQ(random.GetTableau().size(), static_cast<size_t>(places));
      EXPECT_EQ(random.GetStock().size(), 20u) << places;
      EXPECT_EQ(random.GetOpenPile().size(), 1u);
      for (const CCard& card : random.GetStock()) {
        EXPECT_GE(card.GetKind(), 1);
        // The upper bound is 5 and not 4 because a joker may turn up in a random stock.
        EXPECT_LE(card.GetKind(), 5);
        EXPECT_GE(card.GetValue(), 1);
        EXPECT_LE(card.GetValue(), 13);
      }
    }
    random.DeletePlaces();
  }
}

TEST_F(CDealTest, ALockPlaceSendsItsDealtCardToTheStock) {
  // Eight cards on five places: cards 1 to 5 are dealt, 6 and 7 are left for the stock and 8 opens
  // the pile. The lock takes the third place, so the card meant for it makes the stock three cards
  // instead of two.
  Load(3, Places(5, {{3, L"Card_lock_3"}}), {DeckOf(8)});
  zel::SRand(SeedForShift(0));
  table.StartLevel(0, false, false);
  ASSERT_EQ(table.GetTableau().size(), 5u);
  auto third = std::next(table.GetTableau().begin(), 2);
  EXPECT_EQ(third->GetKind(), 6);
  // A lock has no face value; -1 stands in its place.
  EXPECT_EQ(third->GetValue(), -1);
  // Deck cards 6 and 7 go to the stock after the third card (kind 3, value 3).
  ASSERT_EQ(table.GetStock().size(), 3u);
  EXPECT_EQ(table.GetStock().front().GetKind(), 3);
  EXPECT_EQ(table.GetStock().front().GetValue(), 3);
}

TEST_F(CDealTest, TurnoverPlacesTakeTheDecksSecondSidesInOrder) {
  // Second sides sit on the first three deck cards, but they are handed out by turnover place, not
  // by card. Places 1 and 2 take the first two, place 3 is no turnover place and gets none, and
  // place 4 takes the third side, 4/13, although the fourth deck card has none.
  SDatDeck deck = DeckOf(6);
  deck.cards[0] = {1, 2, 2, 11};
  deck.cards[1] = {1, 3, 3, 12};
  deck.cards[2] = {1, 4, 4, 13};
  Load(4, Places(5, {{1, L"Card_Turnover_1"}, {2, L"Card_Turnover_2"}, {4, L"Card_Turnover_4"},
                     {5, L"Card_Turnover_5"}}),
       {deck});
  zel::SRand(SeedForShift(0));
  table.StartLevel(0, false, false);
  std::vector<CCard> cards(table.GetTableau().begin(), table.GetTableau().end());
  EXPECT_EQ(cards[0].GetAdditionalKind(), 2);
  EXPECT_EQ(cards[0].GetAdditionalValue(), 11);
  EXPECT_EQ(cards[1].GetAdditionalKind(), 3);
  EXPECT_EQ(cards[1].GetAdditionalValue(), 12);
  EXPECT_EQ(cards[2].GetAdditionalKind(), 0);
  EXPECT_EQ(cards[3].GetAdditionalKind(), 4);
  EXPECT_EQ(cards[3].GetAdditionalValue(), 13);
  EXPECT_EQ(cards[3].GetFlipSpeed(), 1.0f);
  // The fourth turnover place of a deck with three second sides keeps its random side.
  EXPECT_NE(cards[4].GetAdditionalKind(), 0);
  // The random side must also differ in value from the face, or turning the card would change
  // nothing in play.
  EXPECT_NE(cards[4].GetAdditionalValue(), cards[4].GetValue());
}

TEST(DealScaleTest, PointsOfAFullScale) {
  // Doubling the cards from 20 to 40 raises the scale from 4666 to 5956 and not to twice as much,
  // so the share of one card falls from about 233 to about 149.
  EXPECT_EQ(CZadezuved::PointsScale(20, 70, 2.5f), 4666);
  EXPECT_EQ(CZadezuved::PointsScale(40, 70, 2.5f), 5956);
  // Nothing to divide by: a full scale of at least one point.
  EXPECT_EQ(CZadezuved::PointsScale(0, 70, 2.5f), 1);
  EXPECT_EQ(CZadezuved::PointsScale(20, 0, 2.5f), 1);
}

TEST_F(CDealTest, TheDealSetsThePanelsScale) {
  Load(5, Places(20), {DeckOf(30)});
  table.StartLevel(0, false, false);
  // Twenty places at 70 points give the same 4666 as PointsScale(20, 70, 2.5f). Comparing the
  // whole vector also proves that the deal sets the scale exactly once.
  EXPECT_EQ(fakes.resetScales, std::vector<int>{4666});
}

TEST_F(CDealTest, DeckIndexOutOfRange) {
  // The decks differ in size, so the total number of cards dealt tells which one was used. An
  // index below 0 falls back to the first deck and one past the end to the last.
  Load(6, Places(2), {DeckOf(4, 100), DeckOf(5, 101), DeckOf(6, 102)});
  struct { int index; size_t cards; } cases[] = {{-1, 4}, {0, 4}, {1, 5}, {2, 6}, {9, 6}};
  for (const auto& c : cases) {
    table.StartLevel(c.index, false, false);
    EXPECT_EQ(table.GetTableau().size() + table.GetStock().size() + table.GetOpenPile().size(), c.cards)
        << c.index;
  }
}

TEST_F(CDealTest, NoDeckDealsTheShuffledFullDeckWithoutTopUp) {
  Load(7, Places(10), {});
  zel::SRand(SeedForShift(0));
  table.StartLevel(0, false, false);
  EXPECT_EQ(table.GetTableau().size(), 10u);
  // 52 - 10 - 1 = 41, far above 20, so nothing is added.
  EXPECT_EQ(table.GetStock().size(), 41u);
  EXPECT_EQ(table.GetOpenPile().size(), 1u);
  // Every card of the full deck once, not in order.
  std::set<int> faces;
  std::vector<int> order;
  for (const std::list<CCard>* cards : {&table.GetTableau(), &table.GetStock(), &table.GetOpenPile()}) {
    for (const CCard& card : *cards) {
      // 52 different indices with a lowest of 0 and a highest of 51 leave no room for a gap or a
      // duplicate.
      faces.insert(card.GetIndex());
      order.push_back(card.GetIndex());
    }
  }
  EXPECT_EQ(faces.size(), 52u);
  EXPECT_EQ(*faces.begin(), 0);
  EXPECT_EQ(*faces.rbegin(), 51);
  // The tableau is collected first, so the first ten entries are its cards in dealing order.
  EXPECT_FALSE(std::is_sorted(order.begin(), order.begin() + 10));
}

TEST_F(CDealTest, CardsGoOnlyOnPlacesThatLoaded) {
  // The failure has to be set up before Load. The places count still includes the failed place,
  // while dealing uses the three that loaded: 10 - 3 - 1 = 6 cards go to the stock.
  fakes.FailPlace(L"Card_2");
  Load(8, Places(4), {DeckOf(10)});
  EXPECT_EQ(table.GetPlacesCount(), 4);
  table.StartLevel(0, false, false);
  EXPECT_EQ(table.GetTableau().size(), 3u);
  EXPECT_EQ(table.GetStock().size(), 6u);
  EXPECT_EQ(table.GetOpenPile().size(), 1u);
}

TEST_F(CDealTest, FewerCardsThanPlaces) {
  // The tableau has priority: with as many cards as places, nothing remains for the stock or for a
  // first open card.
  Load(9, Places(6), {DeckOf(6)});
  table.StartLevel(0, false, false);
  EXPECT_EQ(table.GetTableau().size(), 6u);
  EXPECT_TRUE(table.GetStock().empty());
  EXPECT_TRUE(table.GetOpenPile().empty());
  // The first deal left no open pile; the redeal still replaces its tableau.
  table.StartLevel(0, false, false);
  EXPECT_EQ(table.GetTableau().size(), 6u);
}

TEST_F(CDealTest, ARedealStartsAfresh) {
  Load(10, Places(3), {DeckOf(8)});
  table.StartLevel(0, false, false);
  // The third argument asks for the animated deal. Had the first deal's cards stayed, the counts
  // below would exceed the deck's 8.
  table.StartLevel(0, false, true);
  EXPECT_EQ(table.GetTableau().size(), 3u);
  EXPECT_EQ(table.GetStock().size(), 4u);
  EXPECT_EQ(table.GetOpenPile().size(), 1u);
  EXPECT_FALSE(table.IsDealt());  // the animated deal lands later
  // Two deals but one sound, so the deal laid out at once is silent.
  EXPECT_EQ(fakes.sounds.Count(L"Vyletayut_karty_1"), 1);
  // Animated: every tableau card waits at the left end of the stock row, 0.2 s apart.
  float delay = 0.0f;
  // A negative motion time is a wait. The three cards start at 0, -0.2 and -0.4, so they leave one
  // after another.
  for (const CCard& card : table.GetTableau()) {
    EXPECT_EQ(card.GetPosition(), table.GetPlacesMin());
    EXPECT_FLOAT_EQ(card.GetMotion(CCard::MOTION_MOVE).m_time, -delay);
    delay += 0.2f;
  }
}

TEST_F(CDealTest, AtOnceLayoutSpacesTheStockUnderTheDeck) {
  // The deck place and the open place come from DeckOfCards.ZELT, which must be registered before
  // Load. The box is 80 wide, so half of it is 40.
  SPlaceLayout deckPlace;
  deckPlace.name = L"Deck";
  deckPlace.position = V(300.0f, 0.0f, -200.0f);
  deckPlace.box = zelmath::AABBox3<float>(-40.0f, 0.0f, -60.0f, 40.0f, 0.0f, 60.0f);
  SPlaceLayout openPlace;
  openPlace.name = L"Card";
  openPlace.position = V(400.0f, 0.0f, -200.0f);
  fakes.AddLayout(L"DeckOfCards.ZELT", {deckPlace, openPlace});
  Load(11, Places(3), {DeckOf(10)});
  EXPECT_EQ(table.GetPlacesMin().x, -180.0f);
  table.StartLevel(0, false, false);
  ASSERT_EQ(table.GetStock().size(), 6u);
  // (300 - -180) / 5 = 96 is capped at half the deck's width.
  EXPECT_EQ(table.GetStockSpacing(), 40.0f);
  float x = 300.0f;
  // The back of the stock list lies on the deck place and the cards before it step to the left, so
  // with six cards the front one ends at 300 - 5 * 40 = 100.
  for (auto it = table.GetStock().rbegin(); it != table.GetStock().rend(); ++it, x -= 40.0f) {
    EXPECT_EQ(it->GetPosition(), V(x, 0.0f, -200.0f));
  }
  EXPECT_EQ(table.GetOpenPile().front().GetPosition(), openPlace.position);
}

namespace {
STableLevelRecord gRecord;
// The level number is ignored: whatever a test last stored in gRecord is the answer for any level,
// so it must be set before StartLevel.
STableLevelRecord Record(int) { return gRecord; }
}  // namespace

TEST_F(CDealTest, HelpJokersForAPlayerWhoKeepsLosing) {
  Load(12, Places(5), {DeckOf(20)});
  TableServices().levelRecord = Record;
  auto jokers = [&]() {
    int n = 0;
    // The deck holds no jokers of its own, so a card of kind 5 and value 31 in the stock is an
    // inserted help joker.
    for (const CCard& card : table.GetStock()) n += card.GetKind() == 5 && card.GetValue() == 31;
    return n;
  };
  struct { STableLevelRecord record; double mean; } cases[] = {
      {{-1, 12, 0}, 0.0},  // no record
      {{0, 12, 3}, 0.0},   // mastered
      {{0, 4, 0}, 0.0},    // k = 0
      {{0, 12, 2}, 0.8 + 0.65},
  };
  for (const auto& c : cases) {
    gRecord = c.record;
    int total = 0;
    // The two passes give a spread of about 0.62 jokers per deal, so the mean of 400 deals strays
    // by about 0.03. The tolerance of 0.1 is then over three times that.
    const int deals = 400;
    for (int i = 0; i < deals; ++i) {
      table.StartLevel(0, false, false);
      total += jokers();
      ASSERT_LE(jokers(), 2);
    }
    EXPECT_NEAR(static_cast<double>(total) / deals, c.mean, 0.1) << c.record.losses;
  }
}

// 0 wins and 12 losses give two passes, with chances 0.8 and 0.65; each joker that goes in
// draws its place; none at 3 stars.
TEST_F(CDealTest, HelpJokerPassesAtTheirThresholds) {
  Load(12, Places(5), {DeckOf(20)});
  TableServices().levelRecord = Record;
  // Draws are scaled by 32767: 0.8 * 32767 is about 26213.6 and 0.65 * 32767 about 21298.6, so
  // each pair holds the whole numbers on either side of a threshold.
  const int below80 = 26213, above80 = 26214, below65 = 21298, above65 = 21299;
  struct {
    int stars;
    std::vector<int> draws;  // the shift first
    int jokers;
  } cases[] = {
      {0, {0, below80, 0, below65, 0}, 2},
      {0, {0, above80, below65, 0}, 1},
      {0, {0, below80, 0, above65}, 1},
      {0, {0, above80, above65}, 0},
      {3, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draws.size());
    gRecord = STableLevelRecord{0, 12, c.stars};
    // The scripted draws replace the generator for this deal, so their order must match the order
    // in which the deal asks: shift, first chance, place if it succeeded, second chance, place if
    // it succeeded.
    moru_test::CScriptedRandom random(c.draws);
    table.StartLevel(0, false, false);
    int jokers = 0;
    for (const CCard& card : table.GetStock()) jokers += card.GetKind() == 5 && card.GetValue() == 31;
    EXPECT_EQ(jokers, c.jokers);
    // The count of draws taken shows that a failed pass draws no place and that 3 stars skip the
    // chances altogether.
    EXPECT_EQ(random.Taken(), static_cast<int>(c.draws.size()));
  }
}

TEST_F(CDealTest, HelpJokerGoesIntoTheStockOnly) {
  // Five cards on five places leave the stock empty, and an empty stock stays empty instead of
  // receiving the joker.
  Load(13, Places(5), {DeckOf(5)});
  table.StartLevel(0, false, false);
  table.InsertHelpJoker();
  EXPECT_TRUE(table.GetStock().empty());
}

// A card no card can be (a value past the suit's 13, such as 0x7fffffff, which the shift would
// overflow; an unknown kind; a second side likewise) refuses the deck file in either form with a
// line, and the deal falls back to the shuffled full deck.
TEST_F(CDealTest, CardsOutsideTheKindsAndValuesRefuseTheDeckFile) {
  // Several entries sit just past a limit: 14 for a suit, 0 for a suit, 32 for a joker. A lock
  // with an ordinary value is refused as well, and the last three have a valid face but a bad
  // second side.
  const SDatCard bad[] = {{1, 0x7fffffff, 0, 0}, {4, 14, 0, 0},  {2, 0, 0, 0},        {5, 32, 0, 0},
                          {6, 3, 0, 0},          {8, 1, 0, 0},   {0, 5, 0, 0},        {-1, 1, 0, 0},
                          {1, 5, 3, 0x7fffffff}, {1, 5, 9, 1},   {1, 5, 2, -3}};
  int level = 20;
  for (const SDatCard& card : bad) {
    for (bool xml : {false, true}) {
      SCOPED_TRACE(testing::Message() << (xml ? "xml " : "dat ") << card.suit << "/" << card.value << " "
                                      << card.additionalSuit << "/" << card.additionalValue);
      SDatDeck deck = DeckOf(6);
      // One bad card among five good ones is enough to refuse the whole deck. Had it been merely
      // skipped or accepted, the stock would hold at most one card instead of 47.
      deck.cards[3] = card;
      CZadezuved dealt;
      fakes.AddLayout(L"Level_" + std::to_wstring(level) + L".ZELT", Places(4));
      if (xml) {
        std::string text = "<Level MaxId=\"0\"><Deck DeckId=\"0\">";
        for (const SDatCard& c : deck.cards) {
          text += "<Card Suit=\"" + std::to_string(c.suit) + "\" Value=\"" + std::to_string(c.value) + "\"";
          // The attributes are left out for 0 because in the XML form their mere presence adds a
          // second side.
          if (c.additionalSuit)
            text += " AdditionalSuit=\"" + std::to_string(c.additionalSuit) + "\" AdditionalValue=\"" +
                    std::to_string(c.additionalValue) + "\"";
          text += "/>";
        }
        WriteXml(level, text + "</Deck></Level>");
      } else {
        WriteDat(level, DatBytes({deck}));
      }
      dealt.LoadLevel(level);
      dealt.StartLevel(0, false, false);
      EXPECT_EQ(dealt.GetTableau().size(), 4u);
      EXPECT_EQ(dealt.GetStock().size(), 47u) << "the shuffled 52 cards";
      EXPECT_EQ(dealt.GetOpenPile().size(), 1u);
      const std::string line = "Level_" + std::to_string(level) + (xml ? ".xml" : ".dat") + ": deck 0 has a ";
      EXPECT_NE(Log().find(line), std::string::npos) << Log();
      dealt.DeletePlaces();
      // A fresh level number for each card and form keeps an earlier file or log line from
      // satisfying a later check.
      ++level;
    }
  }
  // The edges that are cards: a help joker, a lock and a key, a joker of 0 and of 13.
  SDatDeck edges{0, 0, {{5, 31, 0, 0}, {6, -1, 0, 0}, {7, -1, 0, 0}, {5, 0, 0, 0}, {5, 13, 0, 0}, {4, 13, 1, 1}}};
  WriteDat(level, DatBytes({edges}));
  CZadezuved fine;
  EXPECT_TRUE(fine.ReadLevelDat(level, true));
  EXPECT_EQ(fine.GetDecks().at(0).m_cards.size(), 6u);
}
