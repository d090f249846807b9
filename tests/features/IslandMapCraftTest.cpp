// Island 1's craft site in the running program, one entry per case of the player's craft
// progress: the highlight's pulse read back from the GL picture, the hover under the real
// pointer over the pulse, the click that opens crafting, and the craft models of the stage.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "features/IslandMapFixture.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/BaseGeometryObject.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LocalMapScene.h"
#include "windows/CraftWindow.h"

namespace {

using moru_harness::CIslandMapRun;
typedef zelmath::Vec3<float> Vec3;

const double kPi = 3.14159265358979;
const double kDt = 1.0 / 60.0;
// The island and the highlight's colours (blue channel), and a spot of the highlight that no
// craft model covers: the top of its ring of light, which is opaque.
const int kIslandBlue = 0x30, kHighlightBlue = 0xD0;
const float kSpotX = 480.0f, kSpotZ = 60.0f + 43.0f;

// The highlight's alpha as the picture shows it at the spot.
double HighlightAlpha(moru_harness::CHarness& harness) {
  const uint32_t pixel = harness.PixelRgb(int(kSpotX + 683.0f), int(450.0f - kSpotZ));
  return double(int(pixel & 0xFF) - kIslandBlue) / double(kHighlightBlue - kIslandBlue);
}

struct SCraftCase {
  const char* name;
  int32_t found, placed, reached;
  bool pulseMoves;   // found parts wait to be placed
  bool pulseShown;   // all five wait, on the reached island
  bool hoverable;    // the reached island
  std::vector<std::wstring> shown;  // the craft models on view
};

TEST(IslandMapCraftTest, TheCraftSitePulsesHighlightsOpensCraftingAndShowsItsStage) {
  const SCraftCase cases[] = {
      {"AllFiveWait", 5, 2, 1, true, true, true, {L"Craft_Part_02"}},
      {"SomeWait", 4, 2, 1, true, false, true, {L"Craft_Part_02"}},
      {"AllPlaced", 5, 5, 1, false, false, true, {L"Craft_Part_05"}},
      {"NothingYet", 0, 0, 1, false, false, true, {L"Craft_Part_00"}},
      {"AnotherIsland", 5, 2, 2, true, false, false, {}},
  };
  CIslandMapRun run("island_craft");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  for (const SCraftCase& c : cases) {
    SCOPED_TRACE(c.name);
    player.craftPartsFound = c.found;
    player.craftPartsPlaced = c.placed;
    player.maxIslandId = c.reached;
    ASSERT_TRUE(run.harness.Run("0 move 20 20\n0 startscene 1\n0.6 frames 1\n")) << run.harness.Failure();
    CLocalMapScene* map = CIslandMapRun::Map();
    ASSERT_NE(map, nullptr);
    CIslandMapRun::HideDecorations();

    // The stage's models on view, the others hidden; a model saved at the origin stands on
    // the craft click area.
    const zelgame::CTriangleObject3D* site = map->GetRenderObject(L"T_Craft");
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(map->GetCraftModelList().size(), 6u);
    for (const std::wstring& name : map->GetCraftModelList()) {
      auto* model = dynamic_cast<zelgame::CBaseGeometryObject*>(map->GetObject(name));
      ASSERT_NE(model, nullptr);
      const bool wanted = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
      EXPECT_EQ(model->GetVisible() != 0, wanted) << std::string(name.begin(), name.end());
      EXPECT_EQ(model->GetPosition3D(), site->GetPosition3D());
    }

    ASSERT_TRUE(run.harness.Run(std::string("0 frames 1\n0 shot harness_island_craft_") + c.name + "\n"));
    // The pulse: a second long, drawn as sin(pi t) only when all five wait.
    float last = map->GetCraftPulse();
    int wraps = 0;
    for (int frame = 0; frame < 75; ++frame) {
      ASSERT_TRUE(run.harness.Frame());
      const float pulse = map->GetCraftPulse();
      if (!c.pulseMoves) {
        EXPECT_EQ(pulse, last);
      } else if (pulse < last) {
        ++wraps;
        EXPECT_NEAR(pulse, last + kDt - 1.0, 1e-4);
      } else {
        EXPECT_NEAR(pulse, last + kDt, 1e-4);
      }
      last = pulse;
      const double shown = c.pulseShown ? std::sin(pulse * kPi) : 0.0;
      EXPECT_NEAR(HighlightAlpha(run.harness), shown, 0.02) << frame;
    }
    if (c.pulseMoves) {
      // 75 frames are 1.25 s of a pulse a second: one wrap, or two from a phase near its end.
      EXPECT_GE(wraps, 1);
      EXPECT_LE(wraps, 2);
    }

    // The hover: up in 0.25 s, over the pulse, down in 0.5 s once the pointer leaves.
    const double x = site->GetPosition3D().x + 683.0, y = 450.0 - site->GetPosition3D().z;
    ASSERT_TRUE(run.harness.Run("0 move " + std::to_string(x) + " " + std::to_string(y) + "\n0 frames 1\n"));
    // The pointer's move reaches the scene in the frame of the move or the next.
    const double entered = map->GetCraftHover();
    EXPECT_LE(entered, 4.0 * kDt + 1e-4);
    for (int frame = 1; frame <= 15; ++frame) {
      ASSERT_TRUE(run.harness.Frame());
      const double hover = c.hoverable ? std::min(1.0, entered + 4.0 * kDt * frame) : 0.0;
      EXPECT_NEAR(map->GetCraftHover(), hover, 1e-4) << frame;
      if (c.hoverable) {
        EXPECT_NEAR(HighlightAlpha(run.harness), hover, 0.02) << frame;
      }
    }
    ASSERT_TRUE(run.harness.Run("0 move 20 20\n0 frames 1\n"));
    const double left = map->GetCraftHover();
    EXPECT_GE(left, c.hoverable ? 1.0 - 2.0 * kDt - 1e-4 : 0.0);
    for (int frame = 1; frame <= 30 && c.hoverable; ++frame) {
      ASSERT_TRUE(run.harness.Frame());
      EXPECT_NEAR(map->GetCraftHover(), std::max(0.0, left - 2.0 * kDt * frame), 1e-4) << frame;
    }
    EXPECT_EQ(map->GetCraftHover(), 0.0f);

    // A click on the site opens crafting, on the reached island only.
    Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
    ASSERT_TRUE(run.ClickAt(site->GetPosition3D()));
    EXPECT_EQ(CWindowStack::GetInstance()->Contains(craft), c.hoverable);
    // The crafting window closes on its own pop-up clock; it leaves the stack before the next case.
    if (c.hoverable) {
      craft->Hide();
      ASSERT_TRUE(run.harness.Run("0.5 frames 1\n"));
    }
    ASSERT_TRUE(run.harness.Run("0 frames 2\n"));
  }
}

}  // namespace
