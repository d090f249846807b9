// A level in the running program, entered from the island map with the console's "level 1"
// after "tutor": the state it asks for, the life it takes, its one background with its music,
// ambience and decor group, the next levels' backgrounds, the bonus buttons locked until the
// deal, no panning, and a level scene whose island has no table.
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/PlayerManager.h"
#include "scenes/GameScene.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const char kToIsland[] = "0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n";

int32_t Lives() { return CPlayerManager::GetInstance()->GetItemCount(2); }

CGameScene* LevelScene(int32_t id) { return dynamic_cast<CGameScene*>(CSceneManager::Instance()->GetScene(id)); }

// The backgrounds, the music and the ambience a level scene shows for one background index.
void ExpectBackground(CHarness& harness, int index, const std::string& when) {
  SCOPED_TRACE(when);
  const std::string n = std::to_string(index);
  ASSERT_TRUE(harness.Run("0 dump scene\n0 dump object Back1\n0 dump object Back2\n0 dump object Back3\n"
                          "0 dump object Decor1\n0 dump object Decor2\n0 dump object Decor3\n"
                          "0 frames 2\n0 dump sound M_Track_" + n + "\n0 dump sound Ambient_Level_" +
                          std::to_string(index + 1) + "\n"))
      << harness.Failure();
  const auto& d = harness.Dumps();
  const size_t at = d.size() - 9;
  EXPECT_EQ(d[at]["id"], 101.0);
  EXPECT_EQ(d[at]["state"], 8.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(d[at + 1 + i]["visible"], i == index ? 1.0 : 0.0) << d[at + 1 + i].Line();
    EXPECT_EQ(d[at + 4 + i]["visible"], i == index ? 1.0 : 0.0) << d[at + 4 + i].Line();
  }
  EXPECT_EQ(d[at + 7]["playing"], 1.0) << d[at + 7].Line();
  EXPECT_EQ(d[at + 8]["playing"], 1.0) << d[at + 8].Line();
  EXPECT_EQ(LevelScene(101)->GetBackgroundIndex(), index);
}

TEST(LevelSceneTest, EnteringLevelOneTakesALifeAndDealsOnItsFirstBackground) {
  CHarness harness("level_enter");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kToIsland)) << harness.Failure();
  const int32_t lives = Lives();
  // The switch swaps the scenes half way (0.5 s); the deal then runs for a while.
  ASSERT_TRUE(harness.Run("0 console level 1\n0 frames 40\n0 dump window GamePanel BtnBonus1\n")) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->IsDealt());
  EXPECT_EQ(harness.Dumps().back()["enable"], 0.0) << "locked until the deal";
  EXPECT_TRUE(LevelScene(101)->IsBonusLockPending());
  EXPECT_EQ(Lives(), lives - 1);
  ASSERT_TRUE(harness.Run("0 frames 200\n0 dump window GamePanel BtnBonus1\n0 shot harness_level_enter\n"))
      << harness.Failure();
  EXPECT_TRUE(table->IsDealt());
  EXPECT_EQ(harness.Dumps().back()["enable"], 1.0);
  ExpectBackground(harness, 0, "level 1");
  EXPECT_EQ(harness.DumpSound("Ambient_Level_2")["playing"], 0.0);
  EXPECT_EQ(harness.DumpSound("M_Track_1")["playing"], 0.0);

  // A drag over the level moves nothing.
  ASSERT_TRUE(harness.Run("0 move 300 300\n0 frames 1\n0 down\n0 frames 1\n0 move 700 500\n0 frames 1\n"
                          "0 move 900 600\n0 frames 1\n0 up\n0 frames 1\n0 dump scene\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["world30"], 0.0);
  EXPECT_EQ(harness.Dumps().back()["world32"], 0.0);

  // "n": the next level of the island, the scene entered again on the next background.
  for (int index : {1, 2, 0}) {
    ASSERT_TRUE(harness.Run("0 console n\n0 frames 90\n")) << harness.Failure();
    ExpectBackground(harness, index, "after n, level " + std::to_string(index + 2));
  }
  EXPECT_EQ(Lives(), lives - 4) << "each entry takes a life";
}

TEST(LevelSceneTest, ALevelSceneWithoutATableShowsItsDecorAndBooksNothing) {
  // The pack's islands without the second one.
  const std::string program = LANTERNFALL_PATH;
  std::string islands = moru_test::ReadFile(program.substr(0, program.rfind('/')) + "/Data/Info/IslandsInfo.xml");
  const size_t from = islands.find("<Island Id=\"2\"");
  ASSERT_NE(from, std::string::npos);
  const size_t to = islands.find("</Island>", from) + std::string("</Island>").size();
  islands.erase(from, to - from);
  moru_harness::SHarnessOptions options;
  options.written = {{"Data/Info/IslandsInfo.xml", islands}};
  CHarness harness("level_no_table", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(kToIsland)) << harness.Failure();
  const int32_t lives = Lives();
  ASSERT_TRUE(harness.Run("0 changescene 102\n0 frames 90\n0 dump scene\n0 dump object Back1\n0 dump object Background\n"
                          "0 console win\n0 frames 30\n0 console def\n0 frames 30\n0 dump window LevelFinishMenu\n"))
      << harness.Failure();
  const auto& d = harness.Dumps();
  EXPECT_EQ(d[0]["id"], 102.0);
  EXPECT_EQ(d[0]["state"], 8.0);
  EXPECT_EQ(d[1]["visible"], 1.0);
  EXPECT_EQ(d[2]["visible"], 1.0);
  EXPECT_EQ(Lives(), lives);
  EXPECT_EQ(d[3]["inStack"], 0.0);
  EXPECT_EQ(CPlayerManager::GetInstance()->GetCurrentPlayer().levels[0].losses, 0);
}

}  // namespace
