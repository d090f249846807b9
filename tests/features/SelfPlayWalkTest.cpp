// The program's self-play over the whole pack: a fresh save root, the tutorial marked done,
// level 1 entered and "aplay" typed; the level scene then plays level after level on its own
// (no window opens between them), from island to island, until it comes back to level 1 in
// scene 101. Frames are the main loop's longest (0.05 s). Every level is won in the save, and
// no log of the save root holds an error line. It runs for many minutes of frames: the suite
// skips it unless MORU_SELF_PLAY_WALK is set (scripts/test.sh leaves it out).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SHarnessOptions;

const int kLevels = 60;

int LevelsWon() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  int won = 0;
  for (int level = 1; level <= kLevels; ++level) won += players->GetLevelStars(level) > 0;
  return won;
}

}  // namespace

TEST(SelfPlayWalkTest, AutoPlayWinsAllSixtyLevelsAndComesBackToLevelOne) {
  if (!std::getenv("MORU_SELF_PLAY_WALK")) GTEST_SKIP() << "set MORU_SELF_PLAY_WALK=1 for the sixty-level walk";
  SHarnessOptions options;
  // MORU_SELF_PLAY_FRAME gives another frame time in seconds.
  const char* frame = std::getenv("MORU_SELF_PLAY_FRAME");
  options.frameTime = frame ? std::atof(frame) : 0.05;
  CHarness harness("harness_self_play_walk", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 80\n"
                          "0 console aplay\n0 frames 1\n"))
      << harness.Failure();
  CSceneManager* scenes = CSceneManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  bool around = false;
  int won = 0;
  // At most three hours of play.
  for (int frame = 0; frame < 3 * 3600 * 20 && !around; ++frame) {
    ASSERT_TRUE(harness.Frame()) << harness.Failure();
    if (frame % 200 != 0) continue;
    won = LevelsWon();
    around = won == kLevels && scenes->GetCurrentId() == 101 && islands->GetCurrentLevelId(1) == 1;
    // Where the walk stands, now and then (it runs for a long time).
    if (frame % 1200 == 0) {
      const int scene = scenes->GetCurrentId();
      const int island = scene > 100 ? scene - 100 : 0;
      const CZadezuved* table = moru_harness::CurrentTable();
      const int level = island ? islands->GetCurrentLevelId(island) : 0;
      const int losses = level >= 1 && level <= kLevels ? CPlayerManager::GetInstance()->GetCurrentPlayer().levels[level - 1].losses : 0;
      std::printf("walk: %.0f s played, scene %d, level %d (%d lost), %d levels won, table %s\n", harness.Time(), scene,
                  level, losses, won,
                  !table ? "none"
                  : !table->IsDealt() ? "not dealt"
                  : table->IsAutoPlay() ? (table->GetState() ? "self-play ended" : "self-play")
                                        : "not self-playing");
      if (table) {
        std::printf("walk:   stock %zu, tableau %zu, open %zu, idle %d, windows %zu\n", table->GetStock().size(),
                    table->GetTableau().size(), table->GetOpenPile().size(), int(table->IsIdle()),
                    CWindowStack::GetInstance()->GetWindows().size());
      }
      std::fflush(stdout);
      // And what the screen shows then.
      EXPECT_TRUE(harness.Run("0 shot harness_self_play_walk_now\n"));
    }
  }
  EXPECT_TRUE(around) << won << " levels won, scene " << scenes->GetCurrentId();
  EXPECT_EQ(won, kLevels);
  // The save file holds every level won (each win is saved as it is booked).
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  int savedWins = 0;
  for (int level = 0; level < kLevels; ++level) savedWins += saved.levels[level].wins > 0 && saved.levels[level].stars > 0;
  EXPECT_EQ(savedWins, kLevels);
  RecordProperty("seconds_played", static_cast<int>(harness.Time()));
  // The save root's logs.
  int logs = 0;
  const std::vector<std::string> errors = harness.LogErrors(&logs);
  EXPECT_GT(logs, 0);
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}
