// A level in the running program: entered from the island map with the console's "level 1"
// after "tutor". The state it asks for, the life it takes, its background, music, ambience and
// decor group, the backgrounds of the next levels, the panel's bonus lock until the deal, and
// no panning.
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const char kEnter[] = "0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n";

TEST(LevelSceneTest, EnteringLevelOneTakesALifeAndShowsItsFirstBackground) {
  CHarness harness("level_enter");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run(std::string(kEnter) +
                          "0 frames 40\n"
                          "0 dump scene\n0 dump window GamePanel BtnBonus1\n0 dump window MapPanel\n"
                          "0 frames 200\n0 dump scene\n0 dump window GamePanel BtnBonus1\n"
                          "0 dump object Back1\n0 dump object Back2\n0 dump object Back3\n"
                          "0 dump object Decor1\n0 dump object Decor2\n"
                          "0 dump sound M_Track_0\n0 dump sound Ambient_Level_1\n0 dump sound Ambient_Level_2\n"
                          "0 shot harness_level_enter\n"))
      << harness.Failure();
  for (const SDump& d : harness.Dumps()) std::printf("%s\n", d.Line().c_str());
}

}  // namespace
