// Level 1 won with the mouse in the running program, after "tutor" (a player is saved only once
// the tutorial is done) with the random generator scripted to deal deck 4: the points label
// counts up to the table's score after each card's delay, the star marks light with their sound
// as the target passes them, the end waits for the table and the points, and the save holds the
// result. Then the other endings: a second win, a craft step's first win, the no-moves menu, and
// the self-play chain.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const char kEnter[] = "0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n";
// rand() / 32767 * 5 = 4.58: deck 4 of level 1; the bonus of a found part 101 + 4.
const int kRandom = 30000;
// The pack's panel pictures: the points bar and its groove in the underlay (which its mask shows).
const uint32_t kBar = 0x40A0E0, kGroove = 0x0C1428;

int32_t Lives() { return CPlayerManager::GetInstance()->GetItemCount(2); }
std::string Text(CHarness& harness, const char* element) {
  return harness.DumpWindow("GamePanel", element).text;
}
bool FinishStacked() { return CWindowStack::GetInstance()->Contains(Interface::CFinishLevelWindow::Instance()); }

TEST(LevelWinTest, LevelOneWonWithTheMouseIsBookedAndSaved) {
  moru_test::CScriptedRandom random({kRandom});
  CHarness harness("level_win");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n")) << harness.Failure();
  const int32_t lives = Lives();
  ASSERT_TRUE(harness.Run("0 console level 1\n0 frames 240\n")) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(table->GetDecks().size(), 5u);
  EXPECT_EQ(Lives(), lives - 1);

  int presses = 0, marksLit = 0;
  bool midPlayShot = false;
  // One frame; a mark that lights in it must lie below the target, and its sound plays.
  auto step = [&]() {
    bool was[3];
    for (int i = 0; i < 3; ++i) was[i] = panel->GetStarMark(i).reached;
    ASSERT_TRUE(harness.Frame());
    std::vector<int> lit;
    for (int i = 0; i < 3; ++i) {
      const Interface::SStarMark& mark = panel->GetStarMark(i);
      if (was[i] || !mark.reached) continue;
      lit.push_back(i + 1);
      EXPECT_GT(panel->GetTargetFraction(), mark.fraction);
    }
    if (lit.empty()) return;
    marksLit += int(lit.size());
    // The sound update of the next frame starts what the frame asked for.
    ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
    for (int n : lit) {
      const std::string sound = "Zvezda_" + std::to_string(n) + "_na_shkale";
      EXPECT_EQ(harness.DumpSound(sound)["playing"], 1.0) << sound;
    }
  };
  while (table->GetState() == 0 && presses < 80) {
    double x = 0, y = 0;
    bool stock = false;
    ASSERT_TRUE(moru_harness::NextPress(x, y, stock)) << "no press left after " << presses;
    const int scoreBefore = table->GetScore();
    const std::string before = Text(harness, "LblPointsNumber");
    char press[96];
    std::snprintf(press, sizeof press, "0 move %.1f %.1f\n0 frames 1\n0 down\n0 frames 1\n0 up\n", x, y);
    ASSERT_TRUE(harness.Run(press)) << harness.Failure();
    ++presses;
    const bool played = !stock && table->GetState() == 0;
    if (played) {
      EXPECT_GT(table->GetScore(), scoreBefore) << "the card was played";
    }
    // Frame by frame until the points have settled: the label waits while the card flies, and
    // a mark lights with its sound when the target passes it.
    for (int frame = 0; frame < 240 && (!panel->IsScoreSettled() || frame < 30); ++frame) {
      ASSERT_NO_FATAL_FAILURE(step());
      if (played && frame == 3) {
        EXPECT_EQ(Text(harness, "LblPointsNumber"), before) << "while the card flies";
      }
    }
    if (table->GetState() == 0) {
      EXPECT_EQ(Text(harness, "LblPointsNumber"), std::to_string(table->GetScore())) << "after press " << presses;
    }
    const float fill = panel->GetPointsScale().fill;
    if (table->GetState() == 0 && fill > 0.2f && fill < 0.8f && !midPlayShot) {
      // Mid-play: the bar shows up to the fill point and the mask cuts it there.
      midPlayShot = true;
      ASSERT_TRUE(harness.Run("0 shot harness_level_midplay\n")) << harness.Failure();
      const double cut = -595.0 + fill * 295.0 + 683.0;
      EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(int(cut) - 6, 53), kBar)) << std::hex << harness.PixelRgb(int(cut) - 6, 53);
      EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(int(cut) + 6, 53), kGroove))
          << std::hex << harness.PixelRgb(int(cut) + 6, 53);
    }
  }
  ASSERT_EQ(table->GetState(), 1) << "won after " << presses << " presses";
  EXPECT_TRUE(midPlayShot);
  // The won table counts its stock bonus in: the end waits for it.
  for (int frame = 0; frame < 900 && !FinishStacked(); ++frame) {
    const bool settledBefore = panel->IsScoreSettled() && table->IsIdle();
    ASSERT_NO_FATAL_FAILURE(step());
    if (FinishStacked()) {
      EXPECT_TRUE(settledBefore || (panel->IsScoreSettled() && table->IsIdle()));
    }
  }
  ASSERT_TRUE(FinishStacked());
  EXPECT_EQ(marksLit, 3);
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot harness_level_won\n")) << harness.Failure();
  EXPECT_EQ(Text(harness, "LblPointsNumber"), std::to_string(table->GetScore()));
  for (float at : {0.3f, 0.6f, 0.9f}) {
    const int x = int(-595.0f + at * 295.0f + 683.0f);
    EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(x, 63), 0xFFD020)) << at << " " << std::hex << harness.PixelRgb(x, 63);
  }

  const Interface::CFinishLevelWindow::SResult& result = Interface::CFinishLevelWindow::Instance()->GetResult();
  EXPECT_EQ(result.stars, 3);
  EXPECT_TRUE(result.won);
  EXPECT_FALSE(result.showResult);
  EXPECT_EQ(result.score, table->GetScore());
  EXPECT_EQ(result.bestScore, 0);
  EXPECT_EQ(result.islandId, 1);
  EXPECT_EQ(Lives(), lives) << "the life is given back";
  EXPECT_EQ(harness.DumpSound("M_Track_0")["playing"], 0.0) << "the music stopped";

  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_EQ(saved.levels[0].stars, 3);
  EXPECT_EQ(saved.levels[0].bestScore, table->GetScore());
  EXPECT_EQ(saved.levels[0].wins, 1);
  EXPECT_TRUE(saved.levels[1].open);
  EXPECT_EQ(saved.items[2], lives);
  EXPECT_EQ(saved.craftPartsFound, 0) << "level 1 is no craft step";
}

TEST(LevelWinTest, ASecondWinAndACraftStepsFirstWin) {
  moru_test::CScriptedRandom random({kRandom});
  CHarness harness("level_endings");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  ASSERT_NE(found, nullptr);
  const auto settle = "0 frames 450\n";

  // A first and a second win of level 1: the second opens nothing and finds nothing.
  ASSERT_TRUE(harness.Run(std::string("0 console win\n") + settle)) << harness.Failure();
  ASSERT_TRUE(FinishStacked());
  EXPECT_TRUE(players->IsLevelOpen(2));
  ASSERT_TRUE(harness.Run(std::string("0 console level 1\n0 frames 240\n0 console win\n") + settle)) << harness.Failure();
  EXPECT_EQ(players->GetCurrentPlayer().levels[0].wins, 2);
  EXPECT_FALSE(players->IsLevelOpen(3));
  EXPECT_EQ(found->GetSetCount(), 0);

  // Level 4, a craft step, won the first time: a part found, its slots filled.
  const int32_t jokers = players->GetItemCount(105);
  ASSERT_TRUE(harness.Run(std::string("0 console level 4\n0 frames 240\n0 console win\n") + settle)) << harness.Failure();
  EXPECT_EQ(players->GetCurrentPlayer().craftPartsFound, 1);
  EXPECT_TRUE(players->IsLevelOpen(5));
  ASSERT_EQ(found->GetSetCount(), 1);
  EXPECT_EQ(found->GetFoundItems()[0], 105);
  EXPECT_EQ(found->GetFoundItems()[1], -1) << "1 + stars / (level x 3) x 1.5 slots: one";
  EXPECT_EQ(players->GetItemCount(105), jokers + 1);

}

TEST(LevelWinTest, NoMovesAndSelfPlay) {
  moru_test::CScriptedRandom random({kRandom});
  CHarness harness("level_self_play");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();

  // "def": the no-moves menu for the island, a loss counted.
  ASSERT_TRUE(harness.Run("0 console level 5\n0 frames 240\n0 console def\n0 frames 30\n0 dump window LevelFinishMenu\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["inStack"], 1.0);
  EXPECT_EQ(Interface::CLevelFinishMenu::Instance()->GetIslandId(), 1);
  EXPECT_EQ(players->GetCurrentPlayer().levels[4].losses, 1);
  EXPECT_FALSE(Interface::CFinishLevelWindow::Instance()->GetResult().won);

  // "aplay": level 1 plays itself and the scene goes on to level 2 with no window.
  const int32_t winsBefore = players->GetCurrentPlayer().levels[0].wins;
  ASSERT_TRUE(harness.Run("0 console level 1\n0 frames 240\n0 console aplay\n")) << harness.Failure();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  for (int frame = 0; frame < 60 * 90 && islands->GetCurrentLevelId(1) == 1; ++frame) ASSERT_TRUE(harness.Frame());
  EXPECT_EQ(islands->GetCurrentLevelId(1), 2);
  EXPECT_EQ(players->GetCurrentPlayer().levels[0].wins, winsBefore + 1);
  ASSERT_TRUE(harness.Run("0 frames 90\n0 dump scene\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["id"], 101.0);
  EXPECT_FALSE(FinishStacked());
  EXPECT_TRUE(moru_harness::CurrentTable()->IsAutoPlay());
}

}  // namespace
