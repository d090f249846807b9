// The pack's tutorial as a new player takes it, with real clicks only, each at the place of the
// step's target as the overlay holds it: the world map's first island, the first level point,
// Play, then level 1 (deck 4): a click anywhere, the card, the waiting step ended by two moves,
// the game panel's buttons at step 10, the stock, the map panel's buttons at step 12. Nothing is
// saved before the end: the menu, its help entry and a last click anywhere end it and save the
// player, whom the program started again on the same save root finds past the tutorial. Shots build/test-out/tutorial_road_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "harness/TutorialPlay.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "windows/StartLevelWindow.h"
#include "windows/TutorialWindow.h"
#include "windows/Tutorial.h"

namespace {

using Interface::CTutorial;
using moru_harness::CHarness;
using moru_harness::SHarnessOptions;

int SceneId() { return moru_harness::CurrentSceneId(); }

using moru_harness::ClickAtDesign;
using moru_harness::ClickAtWorld;
using moru_harness::FramesUntil;

bool SaveExists() {
  CPlayer saved;
  return moru_harness::ReadSavedPlayer(saved);
}

class TutorialRoadTest : public ::testing::Test {
 protected:
  // Waits for the overlay to rest on `step`; false when it never does.
  bool AtStep(CHarness& harness, int step) { return moru_harness::TutorialAtStep(harness, step); }
  // A click on the current step's target.
  std::string ClickTarget() {
    CTutorial* tutorial = CTutorial::Instance();
    const STutorialStep& step = tutorial->GetSteps()[size_t(tutorial->GetCurrentStep())];
    EXPECT_NE(step.target, nullptr) << "step " << tutorial->GetCurrentStep();
    return step.target ? ClickAtWorld(CTutorial::WorldPoint(*step.target)) : std::string();
  }
};

TEST_F(TutorialRoadTest, ANewPlayerIsLedFromTheWorldMapIntoLevelOne) {
  moru_test::CScriptedRandom random({30000});
  auto first = std::make_unique<CHarness>("tutorial_road");
  CHarness& harness = *first;
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 frames 20\n" + ClickAtDesign(400, 300))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 120, [] { return SceneId() == 1001; })) << "the story starts";
  ASSERT_TRUE(harness.Run("0.5 frames 1\n" + ClickAtDesign(1286, 96))) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 180, [] { return SceneId() == 0; })) << harness.Log();
  CTutorial* tutorial = CTutorial::Instance();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->GetSteps().size(), 15u) << harness.Log();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  ASSERT_FALSE(player.tutorialDone);

  // 0: the first island.
  ASSERT_TRUE(AtStep(harness, 0));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_0_world\n")) << harness.Failure();
  ASSERT_TRUE(harness.Run(ClickTarget())) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 240, [] { return SceneId() == 1; })) << "the island map";
  // 1: the first level point.
  ASSERT_TRUE(AtStep(harness, 1));
  // The level point picks the level's deck: the draw here would give deck 0, a new player gets 4.
  random.Script({1000});
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_1_island\n" + ClickTarget())) << harness.Failure();
  Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance();
  ASSERT_TRUE(FramesUntil(harness, 120, [&] { return start->GetState() == Interface::CAnimatedWindow::kOpen; }));
  random.Script({30000});
  // 2: Play, which moves the tutorial on.
  ASSERT_TRUE(AtStep(harness, 2));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_2_play\n" + ClickTarget())) << harness.Failure();
  ASSERT_TRUE(FramesUntil(harness, 240, [] { return SceneId() == 101; })) << "the level";
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return table && table->IsDealt(); }));
  ASSERT_GE(table->GetDecks().size(), 5u);
  EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetCurrentDeckIndex(1), 4) << "level 1 deals deck 4 to a new player";
  // 3: anywhere.
  ASSERT_TRUE(AtStep(harness, 3));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_3_level\n" + ClickAtDesign(683, 700))) << harness.Failure();
  // 4: the card, which is played.
  ASSERT_TRUE(AtStep(harness, 4));
  {
    // The overlay on GL: a card face's plain margin (left of its pips) darkened at 0.7 outside
    // the circle (9 of spades on Card_07) and as the scene draws it inside (10 of hearts on
    // Card_08, the target); the open
    // card through the card-shaped hole; the arrow beside the circle, undarkened.
    ASSERT_TRUE(harness.Run("0 frames 1\n0 shot tutorial_road_4_readback\n")) << harness.Failure();
    auto channel = [&](int x, int y, int shift) { return double((harness.PixelRgb(x, y) >> shift) & 0xFF); };
    auto at = [](const zelmath::Vec3<float>& p, double dx, double dy, int& x, int& y) {
      x = int(p.x + 683.0 + dx);
      y = int(450.0 - p.z + dy);
    };
    int inX, inY, outX, outY, openX, openY, arrowX, arrowY;
    at(table->GetObjectPosition(L"Card_08"), -38, 0, inX, inY);
    at(table->GetObjectPosition(L"Card_07"), -38, 0, outX, outY);
    const zelgame::CStaticObject3D* card = tutorial->GetCardCutOut();
    ASSERT_NE(card, nullptr);
    at(card->GetPosition3D(), 0, -30, openX, openY);
    const zelgame::CStaticObject3D* arrow = tutorial->GetArrow();
    at(arrow->GetPosition3D() - arrow->GetDirection3D() * 50.0f, 0, 0, arrowX, arrowY);
    for (int shift : {0, 8, 16}) {
      SCOPED_TRACE(shift);
      const double inside = channel(inX, inY, shift), outside = channel(outX, outY, shift);
      ASSERT_GT(inside, 60.0) << "a lit card face inside the circle";
      EXPECT_NEAR(outside / inside, 0.3, 0.05) << "darkened at 0.7";
      EXPECT_NEAR(channel(openX, openY, shift), inside, 12.0) << "the open card through its hole";
    }
    const uint32_t yellow = harness.PixelRgb(arrowX, arrowY);
    EXPECT_GT((yellow >> 16) & 0xFF, 0xC0u) << std::hex << yellow;
    EXPECT_LT(yellow & 0xFF, 0x60u) << std::hex << yellow;
  }
  const size_t open = table->GetOpenPile().size();
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_4_card\n" + ClickTarget() + "0 frames 40\n")) << harness.Failure();
  EXPECT_EQ(table->GetOpenPile().size(), open + 1) << "the click reached the table";
  // 5: anywhere; 6 waits for two moves.
  ASSERT_TRUE(AtStep(harness, 5));
  ASSERT_TRUE(harness.Run(ClickAtDesign(683, 800))) << harness.Failure();
  ASSERT_TRUE(AtStep(harness, 6));
  EXPECT_EQ(tutorial->GetAwaitedStep(), 6);
  for (int move = 0; move < 2; ++move) {
    double x = 0, y = 0;
    bool onStock = false;
    ASSERT_TRUE(moru_harness::NextPress(x, y, onStock));
    ASSERT_TRUE(harness.Run(ClickAtDesign(x, y) + "0 frames 40\n")) << harness.Failure();
  }
  // 7 to 10: anywhere; the game panel's buttons come on at 10.
  for (int step = 7; step <= 10; ++step) {
    ASSERT_TRUE(AtStep(harness, step)) << step;
    if (step == 10) {
      ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
      const zelgame::CGUIBaseObject* pause = Interface::CGamePanel::Instance()->GetChild(L"BtnPause");
      ASSERT_NE(pause, nullptr);
      EXPECT_EQ(pause->GetEnable(), 1) << "the game panel's buttons at step 10";
    }
    ASSERT_TRUE(harness.Run(ClickAtDesign(683, 800))) << harness.Failure();
  }
  // 11: the stock, with the card cut-out on the open card.
  ASSERT_TRUE(AtStep(harness, 11));
  const size_t stock = table->GetStock().size();
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_11_deck\n" + ClickTarget() + "0 frames 40\n")) << harness.Failure();
  EXPECT_EQ(table->GetStock().size() + 1, stock) << "a card drawn";
  // 12: the menu; nothing saved so far.
  ASSERT_TRUE(AtStep(harness, 12));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_12_menu\n")) << harness.Failure();
  EXPECT_FALSE(player.tutorialDone);
  EXPECT_FALSE(SaveExists()) << "nothing is saved before the end";
  Interface::CMapPanel* panel = Interface::CMapPanel::Instance();
  ASSERT_NE(panel, nullptr);
  for (const wchar_t* name : {L"BtnMap", L"BtnMenu"}) {
    const zelgame::CGUIBaseObject* button = panel->GetChild(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetEnable(), 1) << "the map panel's buttons at step 12";
  }
  // The menu opens and moves the tutorial on; 13: its help entry, which opens the help pages.
  ASSERT_TRUE(harness.Run(ClickTarget() + "0 frames 40\n")) << harness.Failure();
  EXPECT_TRUE(panel->IsDropdownOpen()) << "the click reached the menu";
  ASSERT_TRUE(AtStep(harness, 13));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_13_help\n" + ClickTarget() + "0 frames 40\n")) << harness.Failure();
  Interface::CTutorialWindow* help = Interface::CTutorialWindow::Instance();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(FramesUntil(harness, 120, [&] { return help->GetState() == Interface::CAnimatedWindow::kOpen; }))
      << "the help entry opened the help pages";
  // 14, the last: anywhere, which ends the tutorial and saves the player.
  ASSERT_TRUE(AtStep(harness, 14));
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_14_end\n")) << harness.Failure();
  EXPECT_FALSE(SaveExists()) << "nothing is saved before the last step";
  ASSERT_TRUE(harness.Run(ClickAtDesign(683, 800) + "0 frames 40\n")) << harness.Failure();
  EXPECT_TRUE(player.tutorialDone);
  CPlayer saved;
  ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved)) << "saved at the last step";
  EXPECT_EQ(saved.tutorialDone, 1);
  EXPECT_NE(tutorial->GetState(), Interface::CAnimatedWindow::kOpen);
  ASSERT_TRUE(harness.Run("0 shot tutorial_road_15_done\n")) << harness.Failure();

  // The program started again on the same save root finds the player, past the tutorial.
  const std::wstring name = CPlayerManager::GetInstance()->GetCurrentPlayerName();
  SHarnessOptions again;
  const std::filesystem::path root = harness.SaveFolder();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string file = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_regular_file() && file != "log.html") again.saved.push_back({file, moru_test::ReadFile(entry.path().string())});
  }
  first.reset();
  CHarness second("tutorial_road_again", again);
  ASSERT_TRUE(second.Start()) << second.Failure();
  CPlayerManager* players = CPlayerManager::GetInstance();
  EXPECT_EQ(players->GetCurrentPlayerName(), name);
  EXPECT_EQ(players->GetCurrentPlayer().tutorialDone, 1);
  ASSERT_TRUE(second.Run("0 frames 20\n0 shot tutorial_road_again_start\n" + ClickAtDesign(400, 300))) << second.Failure();
  // The start road shows the opening story again (skipped), then the world map, without overlay.
  ASSERT_TRUE(FramesUntil(second, 240, [] { return SceneId() == 1001 || SceneId() == 0; })) << second.Log();
  if (SceneId() == 1001) {
    ASSERT_TRUE(second.Run("0.5 frames 1\n" + ClickAtDesign(1286, 96))) << second.Failure();
  }
  ASSERT_TRUE(FramesUntil(second, 240, [] { return SceneId() == 0 && !CSceneManager::Instance()->IsSwitching(); }))
      << second.Log();
  ASSERT_TRUE(second.Run("0 frames 60\n0 shot tutorial_road_again_world\n")) << second.Failure();
  CTutorial* next = CTutorial::Instance();
  EXPECT_TRUE(next == nullptr || next->GetState() != Interface::CAnimatedWindow::kOpen) << "no overlay";
  const zelgame::CGUIBaseObject* menu = Interface::CMapPanel::Instance()->GetChild(L"BtnMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetEnable(), 1) << "the map panel's buttons on for a player past the tutorial";
}

}  // namespace
