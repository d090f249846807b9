// Broken scene data in the running program (built with the sanitizers): each start logs what
// is wrong, goes on with what it has, and the frames keep running.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"

namespace {

using moru_harness::CHarness;
using moru_harness::NearRgb;
using moru_harness::SDump;
using moru_harness::SHarnessOptions;

const uint32_t kIsland = 0xC08030;

TEST(SceneBadDataTest, ABrokenSceneListAndObjectsFileAreLoggedAndTheScenesStillRun) {
  SHarnessOptions options;
  options.written = {
      {"Data/Scene/Scenes.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Scenes>\n"
       "  <Scene FileName=\"Main_Map.xml\" ID=\"0\"/>\n"
       "  <Scene FileName=\"Island_1.xml\" ID=\"1\"/>\n"
       "  <Scene FileName=\"Island_3.xml\" ID=\"5000\"/>\n"
       "  <Scene FileName=\"Island_2.xml\"/>\n"
       "  <Scene FileName=\"Missing.xml\" ID=\"2\"/>\n"
       "</Scenes>\n"},
      {"Data/Scene/Main_Map_anim.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Objects>\n"
       "  <Object Type=\"PLAVAET\" NameObj=\"Ghost\"><Properties NameModel=\"Ghost\"/></Object>\n"
       "</Objects>\n"}};
  CHarness harness("scene_bad_list", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  EXPECT_EQ(harness.LogCount("Scene Island_3.xml: id 5000 names no scene, skipped"), 1) << harness.Log();
  EXPECT_EQ(harness.LogCount("Load scene file Data/Scene/Missing.xml"), 1);
  EXPECT_EQ(harness.LogCount("No find object Ghost."), 1);
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n"
                          "0 changescene 4242\n0 frames 2\n0 dump scene\n"
                          "0 startscene -1\n0 frames 2\n0 dump scene\n0 shot harness_bad_island_minus_one\n"
                          "0 startscene 2\n0 frames 2\n0 dump scene\n0 shot harness_bad_missing_file\n"
                          "0 console map\n0 frames 70\n0 dump scene\n0 dump object Buoy\n"))
      << harness.Failure();
  ASSERT_EQ(harness.Dumps().size(), 5u);
  EXPECT_EQ(harness.LogCount("Change scene: no scene with id 4242"), 1);
  EXPECT_EQ(harness.Dumps()[0]["id"], 1.0) << "no change";
  EXPECT_EQ(harness.Dumps()[0]["switching"], 0.0);
  // The element without an ID made an island map under -1; the missing file an empty scene.
  EXPECT_EQ(harness.Dumps()[1]["id"], -1.0);
  EXPECT_EQ(harness.Dumps()[2]["id"], 2.0);
  EXPECT_EQ(harness.Dumps()[3]["id"], 0.0) << harness.Dumps()[3].Line();
  EXPECT_EQ(harness.Dumps()[4]["visible"], 1.0) << "the buoy's static model stands in";
  // Scene 2 draws nothing: only the clear colour, not a scene's.
  EXPECT_EQ(harness.LogCount("Start scene: no scene"), 0);
}

TEST(SceneBadDataTest, WithoutASceneListNothingIsEnteredAndTheFramesGoOn) {
  SHarnessOptions options;
  options.removed = {"Data/Scene/Scenes.xml"};
  CHarness harness("scene_no_list", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  EXPECT_EQ(harness.LogCount("Load scene list Data/Scene/Scenes.xml"), 1) << harness.Log();
  // "map" finds no current scene to reach; the switch the game would ask for is refused.
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 console map\n0 frames 2\n0 changescene 0\n0 frames 70\n0 dump scene\n"))
      << harness.Failure();
  EXPECT_EQ(harness.LogCount("Start scene: no scene with id 1"), 1);
  EXPECT_EQ(harness.LogCount("Change scene: no scene with id 0"), 1);
  EXPECT_EQ(harness.Dumps()[0]["id"], 1.0) << "the id started is current, with no scene";
  EXPECT_EQ(harness.Dumps()[0]["switching"], 0.0);
}

TEST(SceneBadDataTest, WithoutTheUnderlayTheSwitchRunsWithoutAFade) {
  SHarnessOptions options;
  // A world-map model file without "Podlojka": the second island's, whose background stands in.
  options.copied = {{"Data/Models/Scene_Island_2.ZELM", "Data/Models/Main_Map.ZELM"}};
  CHarness harness("scene_no_underlay", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // A player past the tutorial: no overlay lies over the world map.
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  EXPECT_EQ(harness.LogCount("Load underlay Podlojka of Main_Map.ZELM"), 1) << harness.Log();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console map\n0 frames 15\n0 dump scene\n"
                          "0 shot harness_no_underlay_25\n"))
      << harness.Failure();
  EXPECT_NEAR(harness.Dumps()[0]["switchTime"], 0.25, 1e-3);
  EXPECT_TRUE(NearRgb(harness.PixelRgb(20, 450), kIsland)) << std::hex << harness.PixelRgb(20, 450);
  ASSERT_TRUE(harness.Run("0 frames 30\n0 dump scene\n0 shot harness_no_underlay_75\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps()[1]["id"], 0.0);
  // The island's green background in the world map's place, not darkened (the world map's start
  // view shows world X -1024 to 342, the island's ground X -683 to 683).
  EXPECT_TRUE(NearRgb(harness.PixelRgb(400, 450), 0x40A040)) << std::hex << harness.PixelRgb(400, 450);
}

}  // namespace
