// A level with broken data in the running program (built with the sanitizers): a panel form that
// lacks half its elements (and holds one of the wrong kind), no panel model file, a level scene
// without its backgrounds, music and ambience. The level still deals, plays to its end and is
// booked and saved; what is missing is logged and skipped.
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/Zadezuved.h"
#include "windows/GamePanel.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SHarnessOptions;

const char kHalfPanel[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Form Name=\"GamePanel\">\n"
    "  <BaseProperty Default_FileName_Model=\"Game_panel.ZELM\" Default_FileName_Trigger=\"Game_panel.ZELT\"/>\n"
    "  <Component>\n"
    "    <Button Name=\"BtnMap\" LoadName=\"BtnMap\"><BaseProperty><Transform/><TriggerMouse/><Event>"
    "<EMouseClick NameFunc=\"GP_BackMap\"/></Event></BaseProperty></Button>\n"
    "    <Button Name=\"BtnBonus3\" LoadName=\"BtnBonus3\"><BaseProperty><Transform/><TriggerMouse/></BaseProperty></Button>\n"
    "    <Label Name=\"LblPointsNumber\"><BaseProperty><Transform><Position x=\"-230\" y=\"0\" z=\"425\"/>"
    "<Direction x=\"0\" y=\"0\" z=\"1\"/></Transform></BaseProperty><Font Name=\"Sans16\"/>"
    "<Text Value=\"0\" Color=\"4294967295\"><Rect left=\"-60\" top=\"12\" right=\"60\" bottom=\"-12\"/></Text></Label>\n"
    "    <Background Name=\"LblBonusCounter1\" LoadName=\"Counter\"/>\n"
    "    <Label Name=\"BkgBonusCounter2\"><Font Name=\"Sans16\"/><Text Value=\"x\"/></Label>\n"
    "  </Component>\n"
    "</Form>\n";

const char kBareLevelScene[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Level FileRender=\"Scene_Level_Island_1.ZELM\" FileTriangle=\"\">\n"
    "  <RenderObject>\n    <Object NameModel=\"Background\"/>\n  </RenderObject>\n</Level>\n";

TEST(LevelBadDataTest, ABrokenPanelAndABareSceneStillPlayBookAndSave) {
  moru_test::CScriptedRandom random({30000});
  SHarnessOptions options;
  options.written = {{"Data/Interface/GamePanel.xml", kHalfPanel},
                     {"Data/Scene/Level_Island_1.xml", kBareLevelScene}};
  options.removed = {"Data/Models/Game_panel.ZELM", "Data/Scene/Level_Island_1_sound.xml",
                     "Data/Scene/Level_Island_1_anim.xml", "DataUnpack/Sounds/M_Track_0.ogg"};
  CHarness harness("level_bad_data", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  EXPECT_GT(harness.LogCount("Game_panel.ZELM"), 0) << "the missing model file is logged";
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n"
                          "0 dump scene\n0 dump window GamePanel BtnMap\n0 shot harness_level_bad_data\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps()[0]["state"], 8.0);
  EXPECT_TRUE(harness.Dumps()[1].found);
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsDealt());
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetStarMark(0).emptyStar, nullptr);
  EXPECT_EQ(panel->GetPointsScale().bar, nullptr);

  // Played with the mouse to its end.
  moru_harness::PlayLevel(harness, 80);
  ASSERT_EQ(table->GetState(), 1);
  ASSERT_TRUE(harness.Run("0 frames 700\n0 dump window LevelFinish\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["inStack"], 1.0);
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved));
  EXPECT_EQ(saved.levels[0].wins, 1);
  EXPECT_EQ(saved.levels[0].stars, 3) << "the marks count without their models";
  EXPECT_EQ(saved.levels[0].bestScore, table->GetScore());
  EXPECT_TRUE(saved.levels[1].open);
}

}  // namespace
