/*
 * Builds click scripts from the tutorial's live state and chains them into the way from the start
 * screen to the first dealt level. Each stage of that way clicks, then runs frames until the
 * expected scene, window or step is reached, within a frame limit, and a stage that fails ends it
 * with false. The random generator is scripted ahead of the clicks whose draws matter.
 */
#include "harness/TutorialPlay.h"

#include <cstdio>

#include "harness/LevelPlay.h"
#include "progress/IslandsInfoManager.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "support/TestSupport.h"
#include "table/Zadezuved.h"
#include "windows/StartLevelWindow.h"
#include "windows/Tutorial.h"

namespace moru_harness {

int CurrentSceneId() { return CSceneManager::Instance() ? CSceneManager::Instance()->GetCurrentId() : -1; }

std::string ClickAtDesign(double x, double y) {
  char line[240];
  // Two moves make the pointer arrive on the target by a motion, and the frames between press and
  // release keep them apart for the game.
  std::snprintf(line, sizeof line,
                "0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n0 frames 2\n", x,
                y - 40.0, x, y);
  return line;
}

// The origin of the windows' space falls on the display's centre, 683, 450; a point at Z 100 is
// drawn higher, at 350.
std::string ClickAtWorld(const zelmath::Vec3<float>& p) { return ClickAtDesign(p.x + 683.0, 450.0 - p.z); }

std::string ClickTutorialTarget() {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  const int index = tutorial ? tutorial->GetCurrentStep() : -1;
  // Covers a missing tutorial, no current step and an index past the last step.
  if (index < 0 || index >= static_cast<int>(tutorial->GetSteps().size())) return std::string();
  const STutorialStep& step = tutorial->GetSteps()[size_t(index)];
  return step.target ? ClickAtWorld(Interface::CTutorial::WorldPoint(*step.target)) : std::string();
}

bool TutorialAtStep(CHarness& harness, int step) {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  // All the conditions must hold in the same frame; 600 frames are 10 seconds at the default frame
  // time.
  return tutorial && FramesUntil(harness, 600, [&] {
           return tutorial->GetCurrentStep() == step && !tutorial->IsMoving() &&
                  tutorial->GetState() == Interface::CAnimatedWindow::kOpen && !CSceneManager::Instance()->IsSwitching();
         });
}

bool RoadToLevelOne(CHarness& harness, moru_test::CScriptedRandom& random, const std::string& shots) {
  // Gives true when no pictures are wanted, so the chained conditions below go on.
  auto shot = [&](const char* name) { return shots.empty() || harness.Run("0 shot " + shots + name + "\n"); };
  random.Script({30000});
  if (!harness.Run("0 frames 20\n" + ClickAtDesign(400, 300))) return false;
  if (!FramesUntil(harness, 120, [] { return CurrentSceneId() == 1001; })) return false;
  // The script's time starts at 0, so the click on the story comes about half a second after its
  // scene became current.
  if (!harness.Run("0.5 frames 1\n" + ClickAtDesign(1286, 96))) return false;
  if (!FramesUntil(harness, 180, [] { return CurrentSceneId() == 0; })) return false;
  if (!TutorialAtStep(harness, 0) || !shot("_0_world") || !harness.Run(ClickTutorialTarget())) return false;
  if (!FramesUntil(harness, 240, [] { return CurrentSceneId() == 1; })) return false;
  if (!TutorialAtStep(harness, 1) || !shot("_1_island")) return false;
  // The level point draws the level's deck: this draw gives deck 4.
  random.Script({1000});
  // The value for the deck must be scripted before this click, since the click makes the draw.
  if (!harness.Run(ClickTutorialTarget())) return false;
  Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance();
  if (!FramesUntil(harness, 120, [&] { return start->GetState() == Interface::CAnimatedWindow::kOpen; })) return false;
  // Set before Play is clicked, so that later draws no longer get the deck's value.
  random.Script({30000});
  if (!TutorialAtStep(harness, 2) || !shot("_2_play") || !harness.Run(ClickTutorialTarget())) return false;
  if (!FramesUntil(harness, 240, [] { return CurrentSceneId() == 101; })) return false;
  // Looked up only once the level's scene is current; the wait below keeps using this pointer.
  CZadezuved* table = CurrentTable();
  if (!table || !FramesUntil(harness, 600, [&] { return table->IsDealt(); })) return false;
  // The deck index confirms that the scripted draw really chose deck 4.
  return CIslandsInfoManager::GetInstance()->GetCurrentDeckIndex(1) == 4 && TutorialAtStep(harness, 3);
}

}  // namespace moru_harness
