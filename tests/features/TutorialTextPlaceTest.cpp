// The tutorial's text panel in level 1 at the two display sizes (a 1366 by 900 window and full
// screen at 1920 by 1080): at each level step, once the panel has arrived, its 480 by 92 box
// covers none of the tableau's cards (the pyramid's top card included) and stays inside the view
// below the game panel. The steps are moved on by the tutorial's own NextStep; the clicks are
// the new player tests' business. Shots build/test-out/tutorial_text_WIDTH_STEP.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "table/Zadezuved.h"
#include "windows/Tutorial.h"

namespace {

using Interface::CTutorial;
using moru_harness::FramesUntil;

struct SSize {
  int width, height;
  bool fullScreen;
};

class TutorialTextPlaceTest : public ::testing::TestWithParam<SSize> {};

TEST_P(TutorialTextPlaceTest, TheLevelStepsTextCoversNoCard) {
  const SSize size = GetParam();
  moru_harness::SHarnessOptions options;
  options.width = size.width;
  options.height = size.height;
  options.fullScreen = size.fullScreen;
  const std::string name = "tutorial_text_" + std::to_string(size.width);
  moru_harness::CHarness harness(name, options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  moru_test::CScriptedRandom random({1000});  // deck 4, as a new player's level point draws it
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console level 1\n0 frames 240\n")) << harness.Failure();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(FramesUntil(harness, 600, [&] { return table->IsDealt(); }));
  ASSERT_EQ(CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone, 0);
  // The overlay as the world map pushes it (step 0), moved on to the level's first step.
  CTutorial* tutorial = CTutorial::Instance();
  ASSERT_NE(tutorial, nullptr);
  CWindowStack::GetInstance()->PushTop(tutorial);
  while (tutorial->GetCurrentStep() < 3) tutorial->NextStep();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const float top = render->GetOrthoFovY() * 0.5f, right = render->GetOrthoFovX() * 0.5f;
  const zelmath::Mat4<float>& screen = table->GetScreenTransform();
  for (int step = 3; step <= 11; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(tutorial->GetCurrentStep(), step);
    ASSERT_TRUE(FramesUntil(harness, 300, [&] {
      return !tutorial->IsMoving() && tutorial->GetState() == Interface::CAnimatedWindow::kOpen;
    }));
    ASSERT_TRUE(harness.Run("0 frames 2\n0 shot " + name + "_" + std::to_string(step) + "\n")) << harness.Failure();
    const zelmath::Vec3<float> at = tutorial->GetPosition3D();
    EXPECT_LE(at.z + 46.0f, top - 100.0f) << "below the game panel";
    EXPECT_LE(at.x + 240.0f, right);
    EXPECT_GE(at.x - 240.0f, -right);
    for (const CCard& card : table->GetTableau()) {
      const zelmath::AABBox3<float> box = card.GetPlaceBox();
      const zelmath::Vec3<float> lo = screen.TransformPoint(card.GetPosition() + box.min);
      const zelmath::Vec3<float> hi = screen.TransformPoint(card.GetPosition() + box.max);
      const bool covers = std::min(lo.x, hi.x) < at.x + 240.0f && std::max(lo.x, hi.x) > at.x - 240.0f &&
                          std::min(lo.z, hi.z) < at.z + 46.0f && std::max(lo.z, hi.z) > at.z - 46.0f;
      EXPECT_FALSE(covers) << "the text at z " << at.z << " covers the card of place " << card.GetPlaceIndex()
                           << " (z " << std::min(lo.z, hi.z) << " to " << std::max(lo.z, hi.z) << ")";
    }
    tutorial->NextStep();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialTextPlaceTest,
                         ::testing::Values(SSize{1366, 900, false}, SSize{1920, 1080, true}),
                         [](const ::testing::TestParamInfo<SSize>& info) { return std::to_string(info.param.width); });

}  // namespace
