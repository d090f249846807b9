// Island 1's particle effects in the running program: the torch placed at its marker's
// transform with priority 4, the glow loaded from its own properties, the grouped sparks
// stopped until their group replays them (its entry starts at Time1 2 of its delay of 2 to
// 3 s, so within the first second); and the picture
// (build/test-out/harness_particles_*.png).
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "support/TestSupport.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

TEST(SceneParticlesTest, IslandOnesEffectsArePlacedRunAndReplayedByTheirGroup) {
  // The groups' delays and the particles' draws from scripted values, not the clock's seed.
  moru_test::CScriptedRandom random({16384});
  CHarness harness("scene_particles");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  std::string script = "0 startscene 1\n0 frames 2\n0 dump object FxTorch\n0 dump object FxGlow\n0 dump object FxGroup\n";
  for (int tenth = 1; tenth <= 12; ++tenth) script += std::to_string(tenth / 10.0) + " dump object FxGroup\n";
  script += "1.0 shot harness_particles_island\n";
  ASSERT_TRUE(harness.Run(script)) << harness.Failure();
  const std::vector<SDump>& dumps = harness.Dumps();
  ASSERT_EQ(dumps.size(), 15u);
  const SDump& torch = dumps[0];
  const SDump& glow = dumps[1];
  ASSERT_TRUE(torch.found && glow.found && dumps[2].found) << torch.Line();
  EXPECT_EQ(torch["emitters"], 1.0);
  EXPECT_EQ(torch["priority"], 4.0);
  EXPECT_EQ(torch["location30"], 300.0) << torch.Line();
  EXPECT_EQ(torch["location32"], 150.0);
  EXPECT_GT(torch["live"], 0.0) << "an infinite effect, run ahead when loaded";
  EXPECT_EQ(glow["emitters"], 1.0);
  EXPECT_EQ(glow["priority"], 3.0);
  EXPECT_GT(glow["live"], 0.0);
  // The sparks wait, then their group replays them within its first second.
  double firstLive = -1.0;
  for (size_t i = 2; i < dumps.size(); ++i) {
    if (dumps[i]["live"] > 0.0 && firstLive < 0.0) firstLive = dumps[i].time - dumps[2].time;
  }
  EXPECT_EQ(dumps[2]["live"], 0.0);
  EXPECT_EQ(dumps[2]["ended"], 1.0) << dumps[2].Line();
  EXPECT_GT(firstLive, 0.0);
  EXPECT_LE(firstLive, 1.1);
}

}  // namespace
