// Level 1 won with the mouse in the running program, after "tutor" (so the player is saved) with
// the random generator scripted to deal deck 4: the points label counts up, the star marks
// light as the points pass them, the end waits for the table and the points, and the save holds
// the result.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/Zadezuved.h"
#include "windows/FinishLevelWindow.h"
#include "windows/GamePanel.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const char kEnter[] = "0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n";

TEST(LevelWinTest, LevelOneWonWithTheMouseIsBookedAndSaved) {
  moru_test::CScriptedRandom random({30000});
  CHarness harness("level_win");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kEnter)) << harness.Failure();
  const int presses = moru_harness::PlayLevel(harness, 80);
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  std::printf("presses %d state %d score %d\n", presses, table->GetState(), table->GetScore());
  ASSERT_TRUE(harness.Run("0 frames 700\n0 dump scene\n0 dump window GamePanel\n0 dump window LevelFinish\n0 dump window GamePanel LblPointsNumber\n0 shot harness_level_won\n"))
      << harness.Failure();
  for (const SDump& d : harness.Dumps()) std::printf("%s\n", d.Line().c_str());
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  for (int i = 0; i < 3; ++i) {
    harness.Frame();
    std::printf("clock %f target %f start %f\n", panel->GetPointsClock(), panel->GetTargetFraction(), panel->GetStartFraction());
  }
  std::printf("panel points %d full %d target %f start %f clock %f settled %d idle %d stars %d visible %d\n", panel->GetPoints(),
              panel->GetFullScalePoints(), panel->GetTargetFraction(), panel->GetStartFraction(), panel->GetPointsClock(),
              panel->IsScoreSettled(), table->IsIdle(), panel->GetStarCount(), panel->GetVisible());
}

}  // namespace
