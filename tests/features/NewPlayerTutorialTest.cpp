// Two scripted new players take level 1's tutorial from a fresh data home with real clicks on
// the running program: one follows every hint (the step's target, a click on the empty table
// where the step asks for a click anywhere, the obvious card where it waits for moves), the
// other plays the obvious card at every step whatever the hint says and clicks the stock only
// when no card fits. Both end the tutorial and win level 1, and the table never ignores a press
// that the tutorial let through: every press on a playable card or the stock is a move. The
// overlay never points at an empty place or asks for the stock while a card fits. Shots at each
// new step: build/test-out/new_player_{hints,cards}_NN_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "harness/TutorialPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "table/Zadezuved.h"
#include "windows/Tutorial.h"
#include "windows/TutorialWindow.h"

namespace {

using Interface::CTutorial;
using moru_harness::CHarness;
using moru_harness::ClickAtDesign;
using moru_harness::FramesUntil;

enum class EPlayer { kFollowsHints, kPlaysCards };

// The overlay is drawn and waits for the player on its current step.
bool StepOnScreen(CTutorial& tutorial) {
  return !tutorial.IsMoving() && !tutorial.IsWaitingForTable() && tutorial.GetState() == Interface::CAnimatedWindow::kOpen;
}

// The tableau card at the target's place is face up and fits the open card.
bool TargetCardPlayable(const CZadezuved& table, const STutorialStep& step) {
  const zelmath::Vec3<float> at = CTutorial::WorldPoint(*step.target);
  for (const CCard& card : table.GetTableau()) {
    const zelmath::Vec3<float> p = table.GetScreenTransform().TransformPoint(card.GetPosition());
    if (std::abs(p.x - at.x) < 2.0f && std::abs(p.z - at.z) < 2.0f) return table.IsPlayable(card);
  }
  return false;
}

// The tutorial's lines of the log, for a failure's message.
std::string TutorialLines(const CHarness& harness) {
  std::string lines, log = harness.Log();
  for (size_t at = log.find("Tutorial"); at != std::string::npos; at = log.find("Tutorial", at + 1)) {
    const size_t end = log.find('\n', at);
    lines += log.substr(at, std::min<size_t>(end - at, 160)) + "\n";
    if (end == std::string::npos) break;
    at = end;
  }
  return lines;
}

// Whether the tutorial's text panel (480 by 92 about its position) covers a tableau card.
bool PanelCoversACard(const CTutorial& tutorial, const CZadezuved& table) {
  const zelmath::Vec3<float> at = tutorial.GetPosition3D();
  const zelmath::Mat4<float>& screen = table.GetScreenTransform();
  for (const CCard& card : table.GetTableau()) {
    const zelmath::AABBox3<float> box = card.GetPlaceBox();
    const zelmath::Vec3<float> lo = screen.TransformPoint(card.GetPosition() + box.min);
    const zelmath::Vec3<float> hi = screen.TransformPoint(card.GetPosition() + box.max);
    if (std::min(lo.x, hi.x) < at.x + 240.0f && std::max(lo.x, hi.x) > at.x - 240.0f &&
        std::min(lo.z, hi.z) < at.z + 46.0f && std::max(lo.z, hi.z) > at.z - 46.0f)
      return true;
  }
  return false;
}

void PlayLevelOne(EPlayer who) {
  const std::string name = who == EPlayer::kFollowsHints ? "new_player_hints" : "new_player_cards";
  moru_test::CScriptedRandom random({30000});
  CHarness harness(name);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(moru_harness::RoadToLevelOne(harness, random, name)) << harness.Log();
  CTutorial* tutorial = CTutorial::Instance();
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  const CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  const int lastStep = static_cast<int>(tutorial->GetSteps().size()) - 1;

  std::set<int> shot;
  int presses = 0;
  for (; presses < 200 && table->GetState() == TABLE_PLAYING; ++presses) {
    // The table and the overlay at rest for a few frames (a step that no longer fits moves on
    // in the first frame it waits).
    int resting = 0;
    ASSERT_TRUE(FramesUntil(harness, 600, [&] {
      const bool rest = table->IsIdle() && !table->IsInputHold() && !tutorial->IsMoving() &&
                        !CSceneManager::Instance()->IsSwitching();
      resting = rest ? resting + 1 : 0;
      return table->GetState() != TABLE_PLAYING || resting >= 3;
    })) << "press " << presses << ": " << TutorialLines(harness);
    if (table->GetState() != TABLE_PLAYING) break;
    // The help pages that the tutorial's menu step opened: closed with their close button.
    Interface::CTutorialWindow* help = Interface::CTutorialWindow::Instance();
    if (help && help->GetState() == Interface::CAnimatedWindow::kOpen && player.tutorialDone) {
      ASSERT_TRUE(harness.Run("0 shot " + name + "_help\n" + moru_harness::ClickAtWorld({300.0f, 0.0f, 200.0f}))) << harness.Failure();
      ASSERT_TRUE(FramesUntil(harness, 120, [&] {
        return help->GetState() != Interface::CAnimatedWindow::kOpen && help->GetState() != Interface::CAnimatedWindow::kClosing;
      }))
          << "the help pages close";
      continue;
    }
    const bool learning = player.tutorialDone == 0;
    const int index = tutorial->GetCurrentStep();
    const bool onScreen = learning && StepOnScreen(*tutorial) && index >= 0 && index <= lastStep;
    const STutorialStep* step = onScreen ? &tutorial->GetSteps()[size_t(index)] : nullptr;
    if (step && shot.insert(index).second) {
      char picture[96];
      std::snprintf(picture, sizeof picture, "0 shot %s_%02d_step%d\n", name.c_str(), 3 + int(shot.size()), index);
      ASSERT_TRUE(harness.Run(picture)) << harness.Failure();
    }
    double x = 0, y = 0;
    bool onStock = false;
    const bool canPress = moru_harness::NextPress(x, y, onStock);
    if (step && step->target && step->cardTarget) {
      EXPECT_TRUE(TargetCardPlayable(*table, *step)) << "step " << index << " points at a card that cannot be played";
    }
    if (step) {
      EXPECT_FALSE(PanelCoversACard(*tutorial, *table)) << "the text of step " << index << " covers a card";
    }
    if (step && index == tutorial->GetDeckStep()) {
      EXPECT_TRUE(onStock) << "the stock's hint while a card fits";
    }
    std::string click;
    bool aMove = false;
    if (who == EPlayer::kFollowsHints && step && step->clickAnywhere) {
      // An empty spot of the table, below the pyramid.
      click = ClickAtDesign(683, 560);
    } else if (who == EPlayer::kFollowsHints && step && step->target) {
      click = moru_harness::ClickTutorialTarget();
      aMove = step->cardTarget || index == tutorial->GetDeckStep();
    } else {
      ASSERT_TRUE(canPress) << "no press left at step " << index;
      click = ClickAtDesign(x, y);
      // A click-anywhere step takes the click that ends it: the card stays for the next one.
      aMove = !(step && step->clickAnywhere);
    }
    const size_t before = table->GetTableau().size() + table->GetStock().size();
    const int stepBefore = tutorial->GetCurrentStep();
    ASSERT_TRUE(harness.Run(click + "0 frames 30\n")) << harness.Failure();
    const size_t after = table->GetTableau().size() + table->GetStock().size();
    // A press on a card that fits or on the stock is a move, whatever the tutorial shows: the
    // table never ignores it. A click that only ended a step never moves a card.
    if (aMove) {
      EXPECT_LT(after, before) << "press " << presses << " at step " << stepBefore << " was ignored\n" << TutorialLines(harness);
    } else if (step) {
      EXPECT_EQ(after, before) << "the click that ended step " << stepBefore << " acted on the table";
    }
  }
  ASSERT_TRUE(FramesUntil(harness, 900, [&] { return table->GetState() != TABLE_PLAYING; }));
  ASSERT_TRUE(harness.Run("0 frames 120\n0 shot " + name + "_99_end\n")) << harness.Failure();
  EXPECT_EQ(player.tutorialDone, 1) << "the tutorial ended";
  EXPECT_EQ(table->GetState(), TABLE_WON) << "level 1 won after " << presses << " presses";
  EXPECT_TRUE(harness.LogErrors().empty()) << harness.LogErrors().front();
}

TEST(NewPlayerTutorialTest, APlayerWhoFollowsEveryHintEndsTheTutorialAndWinsLevelOne) {
  PlayLevelOne(EPlayer::kFollowsHints);
}

TEST(NewPlayerTutorialTest, APlayerWhoPlaysTheObviousCardEndsTheTutorialAndWinsLevelOne) {
  PlayLevelOne(EPlayer::kPlaysCards);
}

}  // namespace
