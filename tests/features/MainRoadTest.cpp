// The main road of a newcomer, with the mouse only (and "tutor", the tutorial walked elsewhere):
// a click on the start screen plays the opening story, the skip control leads to the world map,
// a click on the first island enters its map, a click on the first level point opens the start
// window, Play enters the level, the level is won with real presses and the finish window shows
// its stars, saved. Shots build/test-out/main_road_*.png at each step.
#include <gtest/gtest.h>

#include <functional>

#include "harness/Harness.h"
#include "features/IslandMapFixture.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/FinishLevelWindow.h"
#include "windows/StartLevelWindow.h"

namespace {

using moru_harness::CHarness;

int SceneId() { return CSceneManager::Instance() ? CSceneManager::Instance()->GetCurrentId() : -1; }

using moru_harness::FramesUntil;

std::string ClickAtDesign(double x, double y) {
  char line[200];
  std::snprintf(line, sizeof line, "0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n",
                x, y - 150.0, x, y);
  return line;
}

TEST(MainRoadTest, ANewcomerGoesFromTheStartScreenToAWonLevelWithTheMouse) {
  moru_test::CScriptedRandom random({30000});
  moru_harness::CIslandMapRun run("main_road");
  CHarness& harness = run.harness;
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 frames 20\n0 shot main_road_1_start\n" + ClickAtDesign(400, 300))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 120, [] { return SceneId() == 1001; })) << "the story starts";
  // The skip control at the upper right.
  ASSERT_TRUE(harness.Run("0.5 shot main_road_2_story\n" + ClickAtDesign(1286, 96))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 180, [] { return SceneId() == 0; })) << harness.Log();
  ASSERT_TRUE(harness.Run("0 console tutor\n0.5 frames 1\n0 shot main_road_3_world\n")) << harness.Failure();
  // The first island, "Valley", at design (374, 362) of the world map's start view.
  ASSERT_TRUE(harness.Run(ClickAtDesign(374, 362))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 240, [] { return SceneId() == 1; })) << "the island map";
  ASSERT_TRUE(harness.Run("1 frames 1\n0 shot main_road_4_island\n")) << harness.Failure();
  ASSERT_TRUE(run.ClickAt(moru_harness::CIslandMapRun::PointPlace(0))) << harness.Failure();
  Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return start->GetState() == Interface::CAnimatedWindow::kOpen; }))
      << "the start window";
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot main_road_5_start_window\n")) << harness.Failure();
  const zelgame::CGUIBaseObject* play = start->GetChild(L"BtnPlay");
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(harness.Run(ClickAtDesign(play->GetPosition3D().x + 683.0, 450.0 - play->GetPosition3D().z)))
      << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 240, [] { return SceneId() == 101; })) << "the level";
  ASSERT_TRUE(harness.Run("3 shot main_road_6_level\n")) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_TRUE(table && table->IsDealt());
  const int presses = moru_harness::PlayLevel(harness, 80, 40);
  ASSERT_EQ(table->GetState(), 1) << "won after " << presses << " presses";
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  ASSERT_TRUE(FramesUntil(harness, 1200, [&] {
    return finish->GetState() == Interface::CAnimatedWindow::kOpen && finish->AreStarsDone();
  }));
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot main_road_7_won\n")) << harness.Failure();
  EXPECT_GE(finish->GetResult().stars, 1);
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_GE(saved.levels[0].stars, 1);
}

// Every place of the pack a player reaches, on a fresh save root: the start screen and a real
// click, the opening story and its skip control, the world map, the three island maps, the
// first level of each island on its own table, the closing story; no log of the save root
// holds an error line. Shots build/test-out/pack_walk_*.png.
TEST(MainRoadTest, EveryPlaceOfThePackOpensWithoutAnErrorLine) {
  CHarness harness("pack_walk");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 frames 20\n" + ClickAtDesign(400, 300))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 120, [] { return SceneId() == 1001; })) << "the story starts";
  ASSERT_TRUE(harness.Run("0.5 frames 1\n" + ClickAtDesign(1286, 96))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 180, [] { return SceneId() == 0; })) << harness.Log();
  ASSERT_TRUE(harness.Run("0 console tutor\n0.5 frames 1\n0 shot pack_walk_world\n")) << harness.Failure();
  for (int map : {1, 2, 3}) {
    SCOPED_TRACE(map);
    ASSERT_TRUE(harness.Run("0 changescene " + std::to_string(map) + "\n")) << harness.Failure();
    ASSERT_TRUE(FramesUntil(harness, 240, [&] { return SceneId() == map; }));
    ASSERT_TRUE(harness.Run("1 frames 1\n0 shot pack_walk_map_" + std::to_string(map) + "\n")) << harness.Failure();
  }
  for (int level : {1, 21, 41}) {
    SCOPED_TRACE(level);
    const int scene = 101 + (level - 1) / 20;
    ASSERT_TRUE(harness.Run("0 console level " + std::to_string(level) + "\n")) << harness.Failure();
    ASSERT_TRUE(FramesUntil(harness, 240, [&] { return SceneId() == scene; }));
    ASSERT_TRUE(FramesUntil(harness, 400, [] {
      const CZadezuved* table = moru_harness::CurrentTable();
      return table && table->IsDealt();
    })) << "the level dealt";
    ASSERT_TRUE(harness.Run("2 frames 1\n0 shot pack_walk_level_" + std::to_string(level) + "\n")) << harness.Failure();
  }
  ASSERT_TRUE(harness.Run("0 changescene 1002\n")) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 240, [] { return SceneId() == 1002; }));
  ASSERT_TRUE(harness.Run("1 frames 1\n0 shot pack_walk_final\n")) << harness.Failure();
  int logs = 0;
  const std::vector<std::string> errors = harness.LogErrors(&logs);
  EXPECT_EQ(logs, 3) << "the game's, the sound's and the video's";
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

}  // namespace
