// The card hints in the running program for a player past the tutorial: the first level with a
// chained card (11) shows the chain's hint (kind 1) once; a later level with chains (12) shows
// none; likewise a lock (21, once it turns up) and a later level with locks (22). Shots
// build/test-out/tutorial_hint_chain.png and tutorial_hint_lock.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/Tutorial.h"

namespace {

using moru_harness::FramesUntil;

// A player past the tutorial dealt the level given, 240 frames on.
void EnterLevelPastTheTutorial(moru_harness::CHarness& harness, int level) {
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level " +
                          std::to_string(level) + "\n0 frames 240\n"))
      << harness.Failure();
}

// The hint of the kind comes to rest on view, the player records it as shown, it is shot, and a
// click closes it.
void ExpectTheHintShownRecordedAndClosedByAClick(moru_harness::CHarness& harness, int kind, const std::string& shot) {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_TRUE(FramesUntil(harness, 300, [&] { return stack->Contains(tutorial) && !tutorial->IsMoving(); }))
      << "the hint is shown";
  EXPECT_EQ(tutorial->GetLastHintKind(), kind);
  const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  auto shown = player.tipShown.find(kind);
  ASSERT_NE(shown, player.tipShown.end());
  EXPECT_TRUE(shown->second);
  ASSERT_TRUE(harness.Run("0 frames 10\n0 shot " + shot + "\n0 move 683 820\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 40\n"))
      << harness.Failure();
  EXPECT_FALSE(stack->Contains(tutorial)) << "a click closes the hint";
}

TEST(TutorialHintTest, AChainShowsItsHintOnceAndALaterOneNone) {
  moru_harness::CHarness harness("tutorial_hint");
  ASSERT_NO_FATAL_FAILURE(EnterLevelPastTheTutorial(harness, 11));
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  ASSERT_NE(tutorial, nullptr);
  CWindowStack* stack = CWindowStack::GetInstance();
  ASSERT_NO_FATAL_FAILURE(ExpectTheHintShownRecordedAndClosedByAClick(harness, 1, "tutorial_hint_chain"));
  // Level 12 has chains too: no hint again.
  ASSERT_TRUE(harness.Run("0 console level 12\n0 frames 300\n")) << harness.Failure();
  EXPECT_FALSE(stack->Contains(tutorial)) << "no second hint of the kind";
}

// The first level with a lock and its key (21) deals them face down: the lock's hint (kind 3)
// comes once play turns one of them up, and a later level with locks (22) shows none.
TEST(TutorialHintTest, ALockShowsItsHintOnceItTurnsUpAndALaterOneNone) {
  moru_harness::CHarness harness("tutorial_hint_lock");
  ASSERT_NO_FATAL_FAILURE(EnterLevelPastTheTutorial(harness, 21));
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  ASSERT_NE(tutorial, nullptr);
  CWindowStack* stack = CWindowStack::GetInstance();
  EXPECT_FALSE(stack->Contains(tutorial)) << "both lie face down at the deal";
  for (int press = 0; press < 60 && !stack->Contains(tutorial); ++press) {
    ASSERT_GE(moru_harness::PlayLevel(harness, 1, 30), 0) << harness.Failure();
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheHintShownRecordedAndClosedByAClick(harness, 3, "tutorial_hint_lock"));
  ASSERT_TRUE(harness.Run("0 console level 22\n0 frames 300\n")) << harness.Failure();
  for (int press = 0; press < 30; ++press) {
    ASSERT_GE(moru_harness::PlayLevel(harness, 1, 30), 0) << harness.Failure();
    ASSERT_FALSE(stack->Contains(tutorial)) << "no second hint of the kind, press " << press;
  }
}

}  // namespace
