// The map button of the in-level panel pressed in level 1 of the running program: the question
// opens over the darkened level and takes every press (the cards below stay), "No" closes it, so
// does Escape,
// "Yes" stops the music, leaves for the island map and empties the level's decks.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "table/Zadezuved.h"
#include "windows/GamePanel.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

// Design pixels of the buttons (the pack's forms: design units about the view's centre).
const char kMap[] = "83 113";
const char kNo[] = "803 530";
const char kYes[] = "563 530";

std::string Click(const char* at) {
  return std::string("0 move ") + at + "\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 1\n";
}

TEST(LevelQuestionTest, TheMapButtonAsksBeforeLeavingTheLevel) {
  CHarness harness("level_question");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n"))
      << harness.Failure();
  // What the tutorial's step does for a new player: the panel's buttons can be pressed.
  Interface::CGamePanel::Instance()->EnableButtons(true);
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  const uint32_t felt = harness.PixelRgb(1300, 450);
  ASSERT_TRUE(harness.Run(Click(kMap) + "0 frames 30\n0 dump window MessageWindow\n0 dump window MessageWindow LblText\n"
                          "0 dump window MessageWindow BtnLeft\n0 dump window MessageWindow BtnCentral\n"
                          "0 shot harness_level_question\n"))
      << harness.Failure();
  const auto& d = harness.Dumps();
  EXPECT_EQ(d[0]["inStack"], 1.0);
  EXPECT_EQ(d[0]["popupState"], 2.0) << d[0].Line();
  EXPECT_EQ(d[1].text, "Leave the level? The life it took stays spent.");
  EXPECT_EQ(d[2].text, "Yes");
  EXPECT_EQ(d[2]["visible"], 1.0);
  EXPECT_EQ(d[3]["visible"], 0.0);
  // The level behind it darkened: the first background under 0.7 of the veil's half black.
  uint32_t darkened = 0;
  for (int shift : {0, 8, 16}) darkened |= uint32_t(((felt >> shift) & 0xFF) * 0.65 + 0.5) << shift;
  EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(1300, 450), darkened))
      << std::hex << harness.PixelRgb(1300, 450) << " for " << felt;

  // A press on a card the rules accept does nothing while the question is open.
  double x = 0, y = 0;
  bool stock = false;
  ASSERT_TRUE(moru_harness::NextPress(x, y, stock));
  const size_t tableau = table->GetTableau().size(), stockCards = table->GetStock().size();
  char at[32];
  std::snprintf(at, sizeof at, "%.1f %.1f", x, y);
  ASSERT_TRUE(harness.Run(Click(at) + "0 frames 30\n")) << harness.Failure();
  EXPECT_EQ(table->GetTableau().size(), tableau);
  EXPECT_EQ(table->GetStock().size(), stockCards);

  ASSERT_TRUE(harness.Run(Click(kNo) + "0 frames 30\n0 dump window MessageWindow\n0 dump scene\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps()[4]["inStack"], 0.0) << harness.Dumps()[4].Line();
  EXPECT_EQ(harness.Dumps()[5]["id"], 101.0);
  EXPECT_EQ(harness.DumpSound("M_Track_0")["playing"], 1.0);

  // Escape answers the question as its "No" does: it closes and the level stays.
  ASSERT_TRUE(harness.Run(Click(kMap) + "0 frames 30\n0 key 27 down\n0 frames 1\n0 key 27 up\n0 frames 30\n"
                          "0 dump window MessageWindow\n0 dump scene\n0 shot harness_level_question_escape\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps()[6]["inStack"], 0.0) << harness.Dumps()[6].Line();
  EXPECT_EQ(harness.Dumps()[7]["id"], 101.0);

  ASSERT_TRUE(harness.Run(Click(kMap) + "0 frames 30\n" + Click(kYes) + "0 frames 3\n0 dump sound M_Track_0\n"
                          "0 frames 90\n0 dump scene\n0 dump window MessageWindow\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps()[8]["playing"], 0.0) << harness.Dumps()[8].Line();
  EXPECT_EQ(harness.Dumps()[9]["id"], 1.0);
  EXPECT_EQ(harness.Dumps()[10]["inStack"], 0.0);
  for (const auto& deck : table->GetDecks()) EXPECT_TRUE(deck.m_cards.empty());
}

}  // namespace
