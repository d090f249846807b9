// The game's release of the frame animation store: made at the start for the pack's scenes'
// animated effects, used again when a test loads the pack's animation file into the running
// game, released once with its line, and nothing left behind.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "harness/Harness.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"
#include "scene/SkinnedAnimationManager.h"

namespace {

using moru_harness::CHarness;

TEST(AnimationReleaseTest, TheStoreMadeInPlayIsReleasedOnceAtTheEnd) {
  CHarness harness("animation_release");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  EXPECT_TRUE(zelgame::GlobalModelAnimationManagerExists()) << "the scenes' animated effects made it";
  ASSERT_EQ(zelgame::CGlobalModelAnimationManagerGetInstance()->LoadAnimations(L"Data/Animation/Glow.xml"), 1)
      << harness.Log();
  {
    zelgame::CModelAnimation3D player;
    ASSERT_EQ(player.LoadAnimation(L"Glow", 0x10001), 1);
    player.PlayBlendLoop(L"Glow", true, false, 0.0f, nullptr, nullptr);
    for (int i = 0; i < 10; ++i) player.Update(1.0f / 60.0f, nullptr);
  }
  ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
  CGameApp::DestroyInstance();
  const std::string log = harness.Log();
  EXPECT_EQ(harness.LogCount("ModelAnimationManager Release OK."), 1);
  EXPECT_EQ(harness.LogCount("SkinnedAnimationManager Release OK."), 0);
  EXPECT_EQ(harness.LogCount("Invalid CountRef"), 0) << "every instance was given back";
  EXPECT_FALSE(zelgame::GlobalModelAnimationManagerExists());
  EXPECT_FALSE(zelgame::GlobalSkinnedAnimationManagerExists());
}

}  // namespace
