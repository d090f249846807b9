// Clicks of a new player on the running program, placed as the tutorial overlay holds its
// targets, and the road from the start screen to a level of the tutorial. Test infrastructure
// for the tutorial's harness tests.
#pragma once

#include <string>

#include "core/Vec3.h"
#include "harness/Harness.h"
#include "support/TestSupport.h"

namespace moru_harness {

// The id of the current scene (-1 without a scene manager).
int CurrentSceneId();
// A script that moves the pointer to the design pixel (x, y) (from 40 pixels above) and
// clicks there.
std::string ClickAtDesign(double x, double y);
// The same for a point of the windows' space (origin at the centre, Z up).
std::string ClickAtWorld(const zelmath::Vec3<float>& p);
// A click on the current tutorial step's target (empty when the step has none).
std::string ClickTutorialTarget();
// Frames until the overlay rests, open, on `step` and no scene switch runs; false when it never
// does.
bool TutorialAtStep(CHarness& harness, int step);
// From the start screen of a fresh data home: the start click, the opening story skipped, the
// world map's island, the first level point (deck 4 dealt) and Play; true once the level 1
// table is dealt with the overlay at its first level step. `shots` names the pictures taken on
// the way (empty: none).
// `random` is the test's scripted generator (it is left giving 30000).
bool RoadToLevelOne(CHarness& harness, moru_test::CScriptedRandom& random, const std::string& shots);

}  // namespace moru_harness
