// Found items in the running program: level 4, a craft step, won for the first time (random
// values scripted) gives the part and its bonus items; the island map's entry (a real click on
// the finish window's way back: the crafting window's first broken piece of the step handed over)
// opens the found items window with its sound; a real release sends the part
// to the map panel's button and the goods to the player's photo; then crafting opens with the part
// back among the broken pieces (build/test-out/harness_found_items.png).
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "windows/CentralMapPanel.h"
#include "scenes/SceneManager.h"
#include "windows/CraftWindow.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/MapPanel.h"

namespace {

using moru_harness::CHarness;

TEST(FoundItemsTest, ACraftStepsFirstWinAnnouncesThePartWhichFliesOnToCrafting) {
  moru_test::CScriptedRandom random({30000});
  CHarness harness("harness_found_items");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 4\n0 frames 240\n"
                          "0 console win\n0 frames 450\n"))
      << harness.Failure();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(player.craftPartsFound, 1) << harness.Log();
  ASSERT_FALSE(found->GetGoods().empty());

  // The island map's entry, by a real click on the finish window's way back to the map.
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  ASSERT_NE(finish, nullptr);
  ASSERT_EQ(finish->GetState(), Interface::CAnimatedWindow::kOpen);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(found)) << "announced on the map only";
  const moru_harness::SDump close = harness.DumpWindow("LevelFinish", "BtnClose");
  ASSERT_TRUE(close.found);
  char click[256];
  std::snprintf(click, sizeof click, "0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n",
                683.0 + close["x"], 450.0 - close["z"] - 150.0, 683.0 + close["x"], 450.0 - close["z"]);
  ASSERT_TRUE(harness.Run(click)) << harness.Failure();
  CSceneManager* scenes = CSceneManager::Instance();
  int frame = 0;
  for (; frame < 120 && !CWindowStack::GetInstance()->Contains(found); ++frame) ASSERT_TRUE(harness.Frame());
  ASSERT_TRUE(CWindowStack::GetInstance()->Contains(found)) << harness.Log();
  EXPECT_EQ(scenes->GetCurrentId(), 1);
  EXPECT_EQ(found->GetArrangeCount(), 1);
  EXPECT_TRUE(player.levels[3].craftStepGranted);
  Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  ASSERT_NE(craft, nullptr);
  zelgame::CStaticObject3D* part = craft->GetStepObject(0);
  ASSERT_NE(part, nullptr);
  const auto home = part->GetSavePos();
  ASSERT_TRUE(harness.Run("0 frames 2\n0 dump sound Tutorial\n0.8 dump window FoundItemWindow\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps()[0]["playing"], 1.0) << harness.Dumps()[0].Line();
  EXPECT_EQ(harness.Dumps()[1]["popupState"], 2.0) << harness.Dumps()[1].Line();
  EXPECT_TRUE(found->GetPart().floating);
  EXPECT_EQ(part->GetRender2D(), 0) << "the part is drawn in 3D while announced";

  // A real release: the part to "BtnMap", the goods to "BkgUserPhoto".
  ASSERT_TRUE(harness.Run("0 down 900 700\n0 frames 2\n0 up\n0 frames 40\n")) << harness.Failure();
  const auto button = Interface::CMapPanel::Instance()->GetMapButtonPosition();
  const auto photo = Interface::CCentralMapPanel::Instance()->GetUserPhotoPosition();
  EXPECT_FALSE(found->GetPart().active);
  EXPECT_FLOAT_EQ(found->GetPart().targetPosition.x, button.x);
  EXPECT_FLOAT_EQ(found->GetPart().targetPosition.z, button.z);
  for (const auto& good : found->GetGoods()) {
    EXPECT_FLOAT_EQ(good.GetBasePosition().x, photo.x);
    EXPECT_FLOAT_EQ(good.GetBasePosition().z, photo.z);
  }
  // Crafting opens with the part back among the broken pieces, drawn in 2D again.
  ASSERT_TRUE(harness.Run("0 move 1300 850\n0.6 dump window CraftWindow\n0.6 shot harness_found_items\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["popupState"], 2.0) << harness.Dumps().back().Line();
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(found));
  EXPECT_EQ(part->GetRender2D(), 1);
  EXPECT_FLOAT_EQ(part->GetPosition3D().x, home.x);
  EXPECT_FLOAT_EQ(part->GetScaleX(), 1.0f);
  const uint32_t broken = harness.PixelRgb(int(683 + home.x), int(450 - home.z));
  EXPECT_TRUE(moru_harness::NearRgb(broken, 0xA17831)) << std::hex << broken << " (the broken foot's brass)";
  // The glow where the lantern's foot goes.
  const uint32_t highlight = harness.PixelRgb(683, 450 + 55);
  EXPECT_TRUE(moru_harness::NearRgb(highlight, 0xFFD860)) << std::hex << highlight;
}

}  // namespace
