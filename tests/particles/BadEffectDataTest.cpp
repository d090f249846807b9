// Damaged emitter settings: each gives a clear line and a refusal or a safe default, and the
// effect then runs, draws and stops in bounded time under the sanitizers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ParticleFixture.h"
#include "particles/BasicEmitter.h"

namespace {

using particles_test::EffectFile;
using particles_test::TextureEmitter;

class BadEffectDataTest : public particles_test::CParticleTest {};

struct SBad {
  const char* name;
  std::string settings;
  std::string attributes;
  bool loads;
  const char* line;  // what the log must say, or null
  int mostLive;      // the most particles alive at any update
};

TEST_F(BadEffectDataTest, BadValuesGiveALineAndARefusalOrADefault) {
  const std::string count = "ParticlesCount=\"50\"";
  const SBad rows[] = {
      {"negative per tick", "<ParticlesPerTick Value=\"-3\"/>", count, true, "ParticlesPerTick -3", 0},
      {"no ticks", "<TicksPerSecond Value=\"0\"/>", count, true, "TicksPerSecond 0 of", 0},
      {"negative ticks", "<TicksPerSecond Value=\"-5\"/>", count, true, "TicksPerSecond -5 of", 0},
      {"endless ticks", "<TicksPerSecond Value=\"inf\"/>", count, true, "TicksPerSecond inf of", 0},
      {"ticks no number", "<TicksPerSecond Value=\"nan\"/>", count, true, "emits nothing", 0},
      {"a billion ticks a second", "<TicksPerSecond Value=\"1e30\"/>", count, true, nullptr, 50},
      {"huge per tick variation", "<ParticlesPerTick Value=\"1\" Variation=\"-2147483648\"/>", count, true, nullptr, 50},
      {"huge life variation", "<ParticleLiveTime Value=\"1\" Variation=\"1e38\"/>", count, true, nullptr, 50},
      // Dead at once; only those a run-ahead released (their ages still below 0) wait their turn.
      {"negative life", "<ParticleLiveTime Value=\"-1\" Variation=\"0\"/>", count, true, nullptr, 50},
      {"frames out of range", "<TextureCadr Value=\"-4\"/><ParticleCadr Value=\"2147483647\" Variation=\"2147483647\"/>",
       count, true, nullptr, 50},
      {"a pool of nothing", "", "ParticlesCount=\"0\"", true, nullptr, 0},
      {"a negative pool", "", "ParticlesCount=\"-1\"", false, "ParticlesCount -1 is out", 0},
      {"a huge pool", "", "ParticlesCount=\"1000001\"", false, "ParticlesCount 1000001 is out", 0},
  };
  int folder = 0;
  for (const SBad& row : rows) {
    SCOPED_TRACE(row.name);
    SetDevice(1, 20);  // thinning on, with its arithmetic
    const std::string before = Log();
    const std::wstring path = WriteEffect("bad" + std::to_string(folder++), EffectFile(TextureEmitter(row.settings, row.attributes, 2.0f)));
    ParticleEngine::CParticleEffect effect;
    EXPECT_EQ(effect.LoadEffect(path.c_str(), 1, nullptr, 0x10009) != 0, row.loads);
    if (row.line) {
      EXPECT_NE(Log().substr(before.size()).find(row.line), std::string::npos) << Log().substr(before.size());
    }
    const auto start = std::chrono::steady_clock::now();
    effect.Load(0x10009u);
    effect.Start(1, 10.0f);
    int most = 0;
    for (float dt : {0.016f, 0.05f, 10.0f, 0.0f, 0.1f}) {
      effect.Update(dt, nullptr);
      most = std::max(most, effect.GetLiveCount());
      Draw(effect);
    }
    effect.Stop(1);
    effect.Update(0.1f, nullptr);
    EXPECT_LE(most, row.mostLive);
    if (row.mostLive > 0 && row.loads) {
      EXPECT_GT(most, 0);
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    std::unique_ptr<ParticleEngine::CParticleEffect> copy(effect.Clone());
    copy->Start(1, 0.5f);
    copy->Update(0.1f, nullptr);
  }
}

}  // namespace
