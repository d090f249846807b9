// Island 1's demonstration effects in the running program, shot at 0.5, 1 and 2 s
// (build/test-out/harness_demo_particles_*.png): the flame of Demo_Modifiers rises, fades, shrinks and
// steps through its strip, Demo_Line's particles leave its line at right angles both ways, and
// Demo_Spline traces its star.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

TEST(DemoParticlesTest, IslandOnesDemonstrationEffectsRunAndAreShot) {
  CHarness harness("demo_particles");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const std::string script =
      "0 startscene 1\n"
      "0 frames 2\n"
      "0.5 shot harness_demo_particles_0_5s\n"
      "1.0 shot harness_demo_particles_1s\n"
      "2.0 shot harness_demo_particles_2s\n"
      "2.0 dump object DemoModifiers\n"
      "2.0 dump object DemoLine\n"
      "2.0 dump object DemoSpline\n";
  ASSERT_TRUE(harness.Run(script)) << harness.Failure();
  const std::vector<SDump>& dumps = harness.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  for (const SDump& dump : dumps) {
    ASSERT_TRUE(dump.found) << dump.Line();
    EXPECT_EQ(dump["emitters"], 1.0) << dump.Line();
    EXPECT_GT(dump["live"], 20.0) << dump.Line();
  }
}

}  // namespace
