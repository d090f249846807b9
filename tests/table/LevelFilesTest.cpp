// Deck files in both forms, their fallbacks and log lines, and counts the file cannot hold.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "table/Zadezuved.h"

using play_test::CLevelTest;
using play_test::DatBytes;
using play_test::FieldBytes;
using play_test::SDatDeck;

namespace {

// Writes level deck files by hand, reads them back and checks both the decks and the log.
// ReadLevelDat reads the .dat form alone and reports success, while LoadDecks tries it first and
// turns to the XML form when it fails. LoadLevel uses the same two forms but keeps no cards from
// the XML. The log grows throughout a test, so checks count lines or compare with an earlier
// count.
const char kLogDat[] = "Reading deck dat file";
const char kLogFallback[] = "Level Dat Error. Start load from xml, level ";

// Values run upwards from 1 without wrapping, so more than 13 cards would give values no suit has.
// The second side's value is 5 even when its suit is 0.
SDatDeck Deck(int id, int win, int cards, bool secondSides = false) {
  SDatDeck deck{id, win, {}};
  for (int i = 0; i < cards; ++i) deck.cards.push_back({1 + i % 4, 1 + i, secondSides ? 2 : 0, 5});
  return deck;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(CLevelTest, DatDecksOfZeroOneAndFiveRecords) {
  SDatDeck five = Deck(12, 40, 5);
  // The value 5 is already there from Deck, so setting the suit is enough to make a second side.
  // The other four cards keep a value of 5 with suit 0, which shows that the suit alone decides.
  five.cards[2].additionalSuit = 3;  // one record with a second side
  five.cards[3].additionalSuit = 0;
  WriteDat(1, DatBytes({Deck(10, 20, 0), Deck(11, 30, 1), five}));
  CZadezuved table;
  ASSERT_TRUE(table.ReadLevelDat(1, true));
  const std::vector<SDeck>& decks = table.GetDecks();
  ASSERT_EQ(decks.size(), 3u);
  EXPECT_EQ(decks[0].m_cards.size(), 0u);
  EXPECT_EQ(decks[1].m_cards.size(), 1u);
  EXPECT_EQ(decks[2].m_cards.size(), 5u);
  EXPECT_EQ(decks[2].m_deckId, 12);
  EXPECT_EQ(decks[2].m_winProbability, 40);
  ASSERT_EQ(decks[2].m_additionalCards.size(), 1u);  // AdditionalSuit 0 adds none
  EXPECT_EQ(decks[2].m_additionalCards[0].GetKind(), 3);
  EXPECT_EQ(decks[2].m_additionalCards[0].GetValue(), 5);
  EXPECT_EQ(decks[2].m_cards[4].GetKind(), 1);
  EXPECT_EQ(decks[2].m_cards[4].GetValue(), 5);

  // Without cards the read still succeeds and fills the ids, leaving the card lists empty.
  CZadezuved withoutCards;
  ASSERT_TRUE(withoutCards.ReadLevelDat(1, false));
  ASSERT_EQ(withoutCards.GetDecks().size(), 3u);
  EXPECT_TRUE(withoutCards.GetDecks()[2].m_cards.empty());
  EXPECT_EQ(withoutCards.GetDecks()[2].m_deckId, 12);
  EXPECT_EQ(Log().find(kLogDat), std::string::npos);
}

// The same record with AdditionalSuit 0: the XML form adds a second side of kind 0 (the
// attribute is present), the .dat form none.
TEST_F(CLevelTest, AdditionalSuitZeroDiffersBetweenTheForms) {
  // The tags are written in mixed case on purpose: level, DECK, card and Card are all recognised.
  WriteXml(2, "<level MaxId=\"0\"><DECK DeckId=\"1\"><card Suit=\"2\" Value=\"7\" AdditionalSuit=\"0\"/>"
              "<Card Suit=\"3\" Value=\"8\"/></DECK></level>");
  CZadezuved table;
  table.LoadDecks(2);
  ASSERT_EQ(table.GetDecks().size(), 1u);
  ASSERT_EQ(table.GetDecks()[0].m_cards.size(), 2u);
  ASSERT_EQ(table.GetDecks()[0].m_additionalCards.size(), 1u);
  EXPECT_EQ(table.GetDecks()[0].m_additionalCards[0].GetKind(), 0);
  // The attribute AdditionalValue is absent, and a missing value reads as 0.
  EXPECT_EQ(table.GetDecks()[0].m_additionalCards[0].GetValue(), 0);
  // There is no .dat file for this level, so the failed attempt is logged once before the XML is
  // read.
  EXPECT_EQ(Count(Log(), kLogDat), 1);
  EXPECT_EQ(Count(Log(), std::string(kLogFallback) + "2"), 1);

  WriteDat(3, DatBytes({SDatDeck{1, 0, {{2, 7, 0, 0}, {3, 8, 0, 0}}}}));
  CZadezuved dat;
  dat.LoadDecks(3);
  ASSERT_EQ(dat.GetDecks().size(), 1u);
  EXPECT_EQ(dat.GetDecks()[0].m_cards.size(), 2u);
  EXPECT_TRUE(dat.GetDecks()[0].m_additionalCards.empty());
}

// XML decks 7, 3, 5 fill decks 0, 1, 2 in document order; LoadLevel's fallback sorts them by
// WinProbability (and logs nothing of its own), LoadDecks does not.
TEST_F(CLevelTest, XmlDecksAreSortedOnlyByLoadLevelsFallback) {
  // MaxId is the highest deck index, so 2 makes room for three decks. Their probabilities of 70,
  // 30 and 50 are out of order, so sorting them gives the ids 3, 5, 7.
  WriteXml(4, "<?xml version=\"1.0\"?><Level MaxId=\"2\">"
              "<Deck DeckId=\"7\" WinProbability=\"70\"><Card Suit=\"1\" Value=\"1\"/></Deck>"
              "<Deck DeckId=\"3\" WinProbability=\"30\"/>"
              "<Deck DeckId=\"5\" WinProbability=\"50\"/>"
              "<Deck DeckId=\"9\" WinProbability=\"10\"/></Level>");
  CZadezuved decks;
  decks.LoadDecks(4);
  ASSERT_EQ(decks.GetDecks().size(), 3u);  // the fourth Deck is past MaxId + 1
  EXPECT_EQ(decks.GetDecks()[0].m_deckId, 7);
  EXPECT_EQ(decks.GetDecks()[1].m_deckId, 3);
  EXPECT_EQ(decks.GetDecks()[2].m_deckId, 5);
  EXPECT_EQ(decks.GetDecks()[0].m_cards.size(), 1u);

  CZadezuved level;
  // LoadDecks has already logged its fallback for this level, so only the difference can show that
  // LoadLevel adds none.
  const int errorsBefore = Count(Log(), kLogFallback);
  level.LoadLevel(4);
  ASSERT_EQ(level.GetDecks().size(), 3u);
  EXPECT_EQ(level.GetDecks()[0].m_deckId, 3);
  EXPECT_EQ(level.GetDecks()[1].m_deckId, 5);
  EXPECT_EQ(level.GetDecks()[2].m_deckId, 7);
  // Deck 7 has a card in the file, but LoadLevel takes just the ids and probabilities from the
  // XML.
  EXPECT_TRUE(level.GetDecks()[2].m_cards.empty());
  EXPECT_EQ(Count(Log(), kLogFallback), errorsBefore);
  EXPECT_EQ(level.GetLevelId(), 4);
}

TEST_F(CLevelTest, CheckAllLevelsStopsAtTheFirstMissingFile) {
  for (int level = 1; level <= 60; ++level) {
    if (level != 17) WriteDat(level, DatBytes({Deck(level, 0, 3)}));
  }
  CZadezuved table;
  EXPECT_FALSE(table.CheckAllLevels());
  // One line for level 17 and none for others shows that the check ended there.
  EXPECT_EQ(Count(Log(), kLogDat), 1);
  WriteDat(17, DatBytes({Deck(17, 0, 3)}));
  EXPECT_TRUE(table.CheckAllLevels());
}

// Short files fail without a line of their own; counts the bytes cannot hold fail before
// anything is sized from them; both leave the level to the XML form.
TEST_F(CLevelTest, DamagedDatFilesFailAndFallBack) {
  // The expected deck count tells how far the reading got: 0 when the file ends or is refused at
  // MaxId, 1 when the trouble comes in the first deck's cards. For a MaxId of 0x7FFFFFFF even the
  // deck count, MaxId + 1, no longer fits in 32 signed bits.
  struct { const char* what; std::string bytes; size_t decks; } cases[] = {
      {"empty", "", 0},
      {"cut in a card", DatBytes({Deck(1, 0, 2)}).substr(0, 30), 1},
      {"MaxId below -1", FieldBytes({-2}), 0},
      {"MaxId huge", FieldBytes({0x7FFFFFFF, 1, 2, 0}), 0},
      {"CardCount huge", FieldBytes({0, 1, 2, 0x40000000, 1, 1, 0, 0}), 1},
      {"CardCount negative", FieldBytes({0, 1, 2, -5}), 1},
  };
  for (const auto& c : cases) {
    WriteDat(5, c.bytes);
    CZadezuved table;
    EXPECT_FALSE(table.ReadLevelDat(5, true)) << c.what;
    EXPECT_EQ(table.GetDecks().size(), c.decks) << c.what;
    table.LoadDecks(5);  // no XML form: the level has no deck
    // A deck left over from the failed read must not survive LoadDecks.
    EXPECT_TRUE(table.GetDecks().empty()) << c.what;
  }
  // A MaxId of -1 means zero decks and is a valid file, which makes it the lowest value accepted.
  WriteDat(5, FieldBytes({-1}));
  CZadezuved none;
  EXPECT_TRUE(none.ReadLevelDat(5, true));
  EXPECT_TRUE(none.GetDecks().empty());
}

TEST_F(CLevelTest, XmlMaxIdOutsideTheRangeIsRefused) {
  // The values -2 and 1000 lie one step outside the accepted range of -1 to 999.
  for (const char* maxId : {"-2", "1000", "2147483647"}) {
    WriteXml(6, std::string("<Level MaxId=\"") + maxId + "\"><Deck DeckId=\"1\"/></Level>");
    CZadezuved table;
    table.LoadDecks(6);
    EXPECT_TRUE(table.GetDecks().empty()) << maxId;
    EXPECT_NE(Log().find(std::string("MaxId ") + maxId + " refused"), std::string::npos) << maxId;
  }
  EXPECT_NE(Log().find("Data/GameLevels/Level_6.xml: MaxId"), std::string::npos);
  WriteXml(6, "<Level MaxId=\"999\"/>");
  CZadezuved biggest;
  biggest.LoadDecks(6);
  // The number of decks follows MaxId and not the Deck elements: 999 gives 1000 decks although the
  // file has none.
  EXPECT_EQ(biggest.GetDecks().size(), 1000u);
}
