// Emission thinning: the particles dropped in a row between kept ones, by device level, frame
// rate, priority and the most particles one life can hold (N).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ParticleFixture.h"
#include "particles/BasicEmitter.h"

namespace {

using particles_test::EffectFile;
using particles_test::TextureEmitter;

class ThinningTest : public particles_test::CParticleTest {};

struct SThinning {
  int level;
  bool slow;  // below 24 frames a second
  int priority;
  int dropsN61;  // life 3 s at 20 ticks a second: N = 61
  int dropsN21;  // life 1 s: N = 21
};

// The longest run of dropped particles over 18 ticks of one (before any particle dies).
int DropsInARow(ParticleEngine::CParticleEffect& effect) {
  effect.Start(1, 0.0f);
  int run = 0, longest = 0, before = 0;
  for (int tick = 0; tick < 18; ++tick) {
    effect.Update(0.05f, nullptr);
    const bool kept = effect.GetLiveCount() > before;
    before = effect.GetLiveCount();
    run = kept ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST_F(ThinningTest, DropsInARowByLevelFrameRateAndPriority) {
  const SThinning rows[] = {
      {0, false, 3, 1, 1}, {0, true, 3, 1, 1}, {1, false, 3, 4, 1}, {1, true, 3, 4, 3}, {2, false, 3, 3, 1},
      {2, true, 3, 3, 3},  {3, false, 3, 2, 1}, {3, true, 3, 2, 2}, {4, false, 3, 1, 1}, {4, true, 3, 1, 1},
      {5, false, 3, 0, 0}, {5, true, 3, 0, 0},  {1, false, 4, 0, 0}, {1, true, 4, 0, 0}, {0, true, 4, 0, 0},
  };
  int folder = 0;
  for (const SThinning& row : rows) {
    const std::string name = "level " + std::to_string(row.level) + (row.slow ? " below 24 fps" : "") +
                             " priority " + std::to_string(row.priority);
    SCOPED_TRACE(name);
    SetDevice(row.level, row.slow ? 20 : 60);
    for (auto life : {std::make_pair(3.0f, row.dropsN61), std::make_pair(1.0f, row.dropsN21)}) {
      auto effect = Load("thin" + std::to_string(folder++), EffectFile(TextureEmitter("", "ParticlesCount=\"500\"", life.first)));
      ASSERT_TRUE(effect);
      effect->SetPriority(static_cast<zelgame::EObjectPriority>(row.priority));
      EXPECT_EQ(DropsInARow(*effect), life.second) << "life " << life.first;
    }
  }
}

}  // namespace
