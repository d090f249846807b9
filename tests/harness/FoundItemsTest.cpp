// Found items in the running program: level 4, a craft step, won for the first time (random
// values scripted) gives the part and its bonus items; the island map's entry (made here as the
// island map makes it: the crafting window's first broken piece of the step handed over, the
// window pushed below) opens the found items window with its sound; a real release sends the part
// to the map panel's button and the goods to the player's photo; then crafting opens with the part
// back among the broken pieces (build/test-out/harness_found_items.png).
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftWindow.h"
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

  // The island map's entry.
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n")) << harness.Failure();
  Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  ASSERT_NE(craft, nullptr);
  zelgame::CStaticObject3D* part = craft->GetStepObject(0);
  ASSERT_NE(part, nullptr);
  const auto home = part->GetSavePos();
  found->ArrangeItems(part);
  CWindowStack::GetInstance()->PushBottom(found);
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
  EXPECT_TRUE(moru_harness::NearRgb(broken, 0x803030)) << std::hex << broken;
  const uint32_t highlight = harness.PixelRgb(683 - 200, 450 - 120);
  EXPECT_TRUE(moru_harness::NearRgb(highlight, 0xF0E060)) << std::hex << highlight;
}

}  // namespace
