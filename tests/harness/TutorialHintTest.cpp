// The card hints in the running program for a player past the tutorial: the first level with a
// chained card (11) shows the chain's hint (kind 1) once; a later level with chains (12) shows
// none. Shot build/test-out/tutorial_hint_chain.png.
#include <gtest/gtest.h>

#include <functional>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/Tutorial.h"

namespace {

bool FramesUntil(moru_harness::CHarness& harness, int limit, const std::function<bool()>& done) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!harness.Frame()) return false;
  }
  return done();
}

TEST(TutorialHintTest, AChainShowsItsHintOnceAndALaterOneNone) {
  moru_harness::CHarness harness("tutorial_hint");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 11\n0 frames 240\n"))
      << harness.Failure();
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  ASSERT_NE(tutorial, nullptr);
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return stack->Contains(tutorial) && !tutorial->IsMoving(); }))
      << "the hint is shown";
  EXPECT_EQ(tutorial->GetLastHintKind(), 1);
  const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  auto shown = player.tipShown.find(1);
  ASSERT_NE(shown, player.tipShown.end());
  EXPECT_TRUE(shown->second);
  ASSERT_TRUE(harness.Run("0 frames 10\n0 shot tutorial_hint_chain\n0 move 683 820\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 40\n"))
      << harness.Failure();
  EXPECT_FALSE(stack->Contains(tutorial)) << "a click closes the hint";
  // Level 12 has chains too: no hint again.
  ASSERT_TRUE(harness.Run("0 console level 12\n0 frames 300\n")) << harness.Failure();
  EXPECT_FALSE(stack->Contains(tutorial)) << "no second hint of the kind";
}

}  // namespace
