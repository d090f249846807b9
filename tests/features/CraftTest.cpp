// Crafting in the running program on the pack's first island craft (Sea_Craft.ZELM and .ZELT):
// a player whose save (written before the start) holds 3 found parts and none placed, on the
// island map, with the crafting window pushed; part 1 is dragged onto the drop area with real
// button events (its sound plays, the icon reads 1/5, the player's record counts it and nothing
// is saved), a press on part 3 shakes part 2, and the picture (build/test-out/harness_craft.png) shows the lantern's
// foot placed, the glow where its cage goes and the broken cage and candle on the shelf.
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "windows/CraftWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

// The pack's craft in the harness's design pixels: world (x, z) from the view's centre, z up.
std::string At(double x, double z) { return std::to_string(683.0 + x) + " " + std::to_string(450.0 - z); }
const double kBrokenZ = -200.0;
double BrokenX(int k) { return -260.0 + 130.0 * (k - 1); }
// The lantern's parts stand one above the other on its axis (x 0): the foot, the cage, the
// candle inside it, the roof and the ring.
const double kWholeZ[] = {-55.0, 35.0, 25.0, 135.0, 193.0};
// A point of the cage's left post.
const double kPostX = -61.0;
// The broken parts' colours where they are even: the foot's brass in its middle, the cage's
// glass over the warm light of its card and the candle's stick (offsets from the part's place).
const uint32_t kBroken1 = 0xA17831;
const struct {
  double x, z;
  uint32_t colour;
} kBroken2 = {4, 0, 0xAA8342}, kBroken3 = {-1, -6, 0xD4BC7F};

TEST(CraftTest, APartDraggedOntoTheCraftIsPlacedAndALaterOneShakesTheNext) {
  // The player's save, written before the start: 3 parts found, none placed, the tutorial done.
  CPlayer profile;
  profile.name = L"Crafter";
  profile.selected = true;
  profile.craftPartsFound = 3;
  profile.craftPartsPlaced = 0;
  profile.tutorialDone = 1;
  moru_harness::SHarnessOptions options;
  ASSERT_TRUE(moru_harness::WritePlayerSave(profile, options));
  CHarness harness("harness_craft", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  ASSERT_EQ(player.name, L"Crafter") << harness.Log();
  ASSERT_EQ(player.craftPartsFound, 3);
  ASSERT_EQ(player.craftPartsPlaced, 0);
  ASSERT_EQ(player.tutorialDone, 1);
  CPlayer before;
  const bool savedBefore = moru_harness::ReadSavedPlayer(before);
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 push CraftWindow\n0.5 dump window CraftWindow\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps()[0]["popupState"], 2.0) << harness.Dumps()[0].Line();
  Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  ASSERT_NE(craft, nullptr);
  ASSERT_EQ(craft->GetCraft().steps.size(), 5u) << harness.Log();
  ASSERT_TRUE(harness.Run("0 move " + At(BrokenX(1) + 4, kBrokenZ - 3) + "\n0 frames 2\n0 down\n0 frames 2\n"))
      << harness.Failure();
  EXPECT_EQ(craft->GetCraft().draggedStep, 0);
  ASSERT_TRUE(harness.Run("0 move " + At(-100, 0) + "\n0 frames 2\n0 move " + At(4, kWholeZ[0] - 3) +
                          "\n0 frames 2\n0 up\n0 frames 3\n0 dump sound Craft_Step\n0 dump window CraftIco LblText\n"
                          "0 move 1300 850\n0 frames 30\n0 shot harness_craft\n"))
      << harness.Failure();
  const SDump& sound = harness.Dumps()[1];
  EXPECT_EQ(sound["playing"], 1.0) << sound.Line();
  EXPECT_EQ(harness.Dumps()[2].text, "1/5") << harness.Dumps()[2].Line();
  EXPECT_EQ(craft->GetCraft().placedCount, 1);
  EXPECT_EQ(player.craftPartsPlaced, 1);
  // Placing saves nothing.
  CPlayer after;
  EXPECT_EQ(moru_harness::ReadSavedPlayer(after), savedBefore);
  if (savedBefore) {
    EXPECT_EQ(after.craftPartsPlaced, before.craftPartsPlaced);
  }
  // The picture: the foot whole on the lantern, the glow where the cage goes (on its post),
  // the cage and the candle broken on the shelf below, the foot gone from it.
  const struct {
    double x, z;
    uint32_t colour;
    const char* what;
  } probes[] = {{0, kWholeZ[0], 0xD8A040, "whole piece 1"},
                {kPostX, kWholeZ[1], 0xFFD860, "step 2's highlight"},
                {BrokenX(2) + kBroken2.x, kBrokenZ + kBroken2.z, kBroken2.colour, "broken piece 2"},
                {BrokenX(3) + kBroken3.x, kBrokenZ + kBroken3.z, kBroken3.colour, "broken piece 3"},
                {-250, 100, 0x0E1A36, "the window's plate"}};
  for (const auto& p : probes) {
    const uint32_t pixel = harness.PixelRgb(int(683 + p.x), int(450 - p.z));
    EXPECT_TRUE(moru_harness::NearRgb(pixel, p.colour)) << p.what << ": " << std::hex << pixel;
  }
  const uint32_t gone = harness.PixelRgb(int(683 + BrokenX(1)), int(450 - kBrokenZ));
  EXPECT_FALSE(moru_harness::NearRgb(gone, kBroken1)) << std::hex << gone;

  // A press on part 3 shakes part 2 with its sound; the window stays.
  zelgame::CStaticObject3D* next = craft->GetStepObject(1);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(harness.Run("0 move " + At(BrokenX(3), kBrokenZ) + "\n0 frames 2\n0 down\n0 frames 1\n0 up\n"
                          "0 frames 3\n0 dump sound Klikaem_po_predmetu\n0 dump window CraftWindow\n"))
      << harness.Failure();
  EXPECT_TRUE(craft->GetCraft().hintRunning);
  EXPECT_GT(next->GetScaleX(), 1.0f);
  EXPECT_EQ(harness.Dumps()[3]["playing"], 1.0) << harness.Dumps()[3].Line();
  EXPECT_EQ(harness.Dumps()[4]["popupState"], 2.0) << harness.Dumps()[4].Line();
  ASSERT_TRUE(harness.Run("1 frames 1\n")) << harness.Failure();
  EXPECT_FALSE(craft->GetCraft().hintRunning);
  EXPECT_EQ(next->GetScaleX(), 1.0f);
}

}  // namespace
