// The life of emitters and effects over scripted frames: release rate and ages, the emission
// window, per-tick variation, scale variations, start offsets, the pool's limit, the stops, the
// end, the run-ahead, the pre-warm and moving with or without the particles.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "particles/BasicEmitter.h"
#include "particles/Particle.h"
#include "platform/d3d9/D3D9Testing.h"

namespace {

using namespace ParticleEngine;
using particles_test::EffectFile;
using particles_test::TextureEmitter;

// Small one-emitter effects are built from XML settings, started, and stepped with fixed frame
// times, and the live particles are compared with counts and ages worked out by hand. The sums
// rest on the default tick of 0.05 s with one particle a tick, which makes 20 a second, and on the
// particle life passed to Effect. Start has to come before the updates that release anything, and
// Stop, Draw and the position setters are then tried on the running effect. Where a result depends
// on chance, scripted random numbers replace the draws.
class EmitterLifeTest : public particles_test::CParticleTest {
 protected:
  // m_count gives each effect of a test a name of its own, which matters where one test loads
  // several, as the table of stops does. The result can be null, so callers check it before use.
  std::unique_ptr<CParticleEffect> Effect(const std::string& settings, const std::string& attributes = "ParticlesCount=\"100\"",
                                          float life = 3.0f, int infinity = 0) {
    return Load("life" + std::to_string(m_count++), EffectFile(TextureEmitter(settings, attributes, life)), 1, infinity);
  }
  // Returns the first emitter's own list, not a copy: a reference kept by a test follows the
  // releases and deaths of later updates.
  static const std::vector<CParticle*>& Live(CParticleEffect& effect) { return effect[0]->GetLiveParticles(); }
  int m_count = 0;
};

TEST_F(EmitterLifeTest, TwentyTicksASecondReleaseFiveInAQuarterSecondFrameWithTheirAges) {
  auto effect = Effect("");
  ASSERT_TRUE(effect);
  effect->Start(1, 0.0f);
  EXPECT_EQ(effect->Update(0.25f, nullptr), 0);
  const std::vector<CParticle*>& live = Live(*effect);
  ASSERT_EQ(live.size(), 5u);
  // The frame is cut into ticks of 0.05 s, and a particle ages from its own tick to the end of the
  // frame. The first, released at the start, is 0.25 s old and the fifth 0.05 s; the list runs
  // from oldest to youngest.
  const float ages[] = {0.25f, 0.2f, 0.15f, 0.1f, 0.05f};
  for (size_t i = 0; i < live.size(); ++i) EXPECT_NEAR(live[i]->age, ages[i], 1e-6f) << i;
  // Two seconds: 20 a second, none at the end of its life yet.
  for (int i = 0; i < 7; ++i) effect->Update(0.25f, nullptr);
  EXPECT_EQ(effect->GetLiveCount(), 40);
}

TEST_F(EmitterLifeTest, TheEmissionWindowOpensAtOneAndClosesAtThree) {
  auto effect = Effect("<EmitStartTime Value=\"1\"/><EmitLiveTime Value=\"2\"/>", "ParticlesCount=\"100\"", 0.5f);
  ASSERT_TRUE(effect);
  effect->Start(1, 0.0f);
  std::vector<int> live;
  std::vector<bool> finished;
  for (int i = 0; i < 16; ++i) {
    effect->Update(0.25f, nullptr);
    live.push_back(effect->GetLiveCount());
    finished.push_back((*effect)[0]->GetIsWorkEnd());
  }
  // Clock 0.25 .. 0.75: nothing; 1.0 opens it; 3.0 closes it; the last die by 3.5.
  EXPECT_EQ(live[0] + live[1] + live[2], 0);
  // Index i stands for a clock of (i + 1) * 0.25 s, so index 3 is 1.0 s, the EmitStartTime.
  EXPECT_GT(live[3], 0);
  EXPECT_FALSE(finished[10]);
  // Index 11 is 3.0 s: the start at 1 plus the 2 s of EmitLiveTime. The emitter's work ends with
  // its emission, while particles released earlier are still alive, as the next check shows.
  EXPECT_TRUE(finished[11]);
  EXPECT_GT(live[11], 0);
  EXPECT_EQ(live[15], 0);
  // The effect as a whole has ended here, with emission over and no particle left.
  EXPECT_TRUE(effect->IsEffectWorkEnd());
}

TEST_F(EmitterLifeTest, ReleaseVariationsAndOffsets) {
  // 2 a tick with variation 1: 1 or 2 a tick, never 3.
  {
    moru_test::CScriptedRandom random({0, 1, 2, 3, 32767, 32766, 5, 8});
    auto effect = Effect("<ParticlesPerTick Value=\"2\" Variation=\"1\"/>");
    ASSERT_TRUE(effect);
    effect->Start(1, 0.0f);
    std::set<int> perTick;
    int before = 0;
    for (int i = 0; i < 12; ++i) {
      random.Script({i % 2 ? 1 : 0, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31});
      effect->Update(0.05f, nullptr);
      // An update of 0.05 s is a single tick, so the rise in the live count is what that tick
      // released. Twelve updates take 0.6 s of a 3 s life, so no death can hide a release.
      perTick.insert(effect->GetLiveCount() - before);
      before = effect->GetLiveCount();
    }
    EXPECT_EQ(perTick, (std::set<int>{1, 2}));
  }
  // Equal X and Z variations: one factor for both; unequal ones: one each.
  struct SScale {
    const char* variation;
    bool same;
  };
  for (const SScale& row : {SScale{"X=\"0.5\" Y=\"0.9\" Z=\"0.5\"", true}, SScale{"X=\"0.5\" Z=\"0.2\"", false}}) {
    // The scripted draws all differ, so equal X and Z scales cannot come from two separate draws
    // that happen to match.
    moru_test::CScriptedRandom random({1000, 30000, 5000, 25000, 12000, 20000, 3000, 31000});
    auto effect = Effect(std::string("<ReleaseScale><Value X=\"1\" Y=\"3\" Z=\"1\"/><Variation ") + row.variation +
                         "/></ReleaseScale>");
    ASSERT_TRUE(effect);
    effect->Start(1, 0.0f);
    effect->Update(0.2f, nullptr);
    ASSERT_FALSE(Live(*effect).empty());
    for (const CParticle* p : Live(*effect)) {
      EXPECT_EQ(p->startScale.x == p->startScale.z, row.same) << row.variation << ": " << p->startScale.x << " "
                                                               << p->startScale.z;
      // The Y of the release scale is not used: the first row asks for 3 with a variation of 0.9
      // and the particles still start at 1.
      EXPECT_EQ(p->startScale.y, 1.0f);
    }
  }
  // An offset in Y alone: every particle exactly at the emitter's position.
  {
    moru_test::CScriptedRandom random({100, 32000, 16000});
    auto effect = Effect("<EmitterPosition X=\"4\" Y=\"1\" Z=\"-3\"/><OffsetStartPosition Y=\"5\"/>");
    ASSERT_TRUE(effect);
    effect->Start(1, 0.0f);
    effect->Update(0.2f, nullptr);
    ASSERT_EQ(Live(*effect).size(), 4u);
    // The comparison is exact: the Y offset of 5 is not applied, and the particles are released at
    // rest, so four ticks of motion leave them in place.
    for (const CParticle* p : Live(*effect)) EXPECT_EQ(p->position, zelmath::Vec3<float>(4, 1, -3));
  }
}

TEST_F(EmitterLifeTest, APoolOfTenAtTwentyATickFillsAtOnceAndRefillsOnlyAsParticlesDie) {
  auto effect = Effect("<ParticlesPerTick Value=\"20\"/>", "ParticlesCount=\"10\"", 0.3f);
  ASSERT_TRUE(effect);
  effect->Start(1, 0.0f);
  std::vector<int> live;
  // A tick asks for 20 but the pool holds 10, so the first update already fills it. With a life of
  // 0.3 s and updates of 0.05 s, the particles die in update 0.3 / 0.05 = 6.
  for (int i = 0; i < 8; ++i) {
    effect->Update(0.05f, nullptr);
    live.push_back(effect->GetLiveCount());
  }
  // All ten die in the sixth update, after its tick found the pool empty; the next refills.
  EXPECT_EQ(live, (std::vector<int>{10, 10, 10, 10, 10, 0, 10, 10}));
  // A long frame with the pool full ends at once, its ticks counted off; then the pool refills.
  effect->Update(10.0f, nullptr);
  // The particles outlive their 0.3 s within the long frame, and none is released in their place
  // before it ends.
  EXPECT_EQ(effect->GetLiveCount(), 0);
  effect->Update(0.05f, nullptr);
  EXPECT_EQ(effect->GetLiveCount(), 10);
}

TEST_F(EmitterLifeTest, StopsByTypeAndInfinity) {
  // removed says that no particle is left right after Stop; stopped says that the next update
  // releases nothing.
  struct SStop {
    int type;
    int infinity;
    bool removed;
    bool stopped;
  };
  // Without infinity, types 0, 1 and 7 remove the particles, while 2 and 3 end the release and let
  // them live on. With infinity, 0, 2 and 7 change nothing, 1 still removes and 3 still ends the
  // release.
  const SStop rows[] = {{0, 0, true, true},  {1, 0, true, true},   {2, 0, false, true},  {3, 0, false, true},
                        {7, 0, true, true},  {0, 1, false, false}, {1, 1, true, true},   {2, 1, false, false},
                        {3, 1, false, true}, {7, 1, false, false}};
  for (const SStop& row : rows) {
    SCOPED_TRACE("Stop(" + std::to_string(row.type) + ") infinity " + std::to_string(row.infinity));
    auto effect = Effect("", "ParticlesCount=\"100\"", 3.0f, row.infinity);
    ASSERT_TRUE(effect);
    effect->Start(1, 0.0f);
    effect->Update(0.25f, nullptr);
    effect->Stop(row.type);
    EXPECT_EQ(effect->GetLiveCount() == 0, row.removed);
    const int after = effect->GetLiveCount();
    effect->Update(0.25f, nullptr);
    // A running emitter would add five particles in 0.25 s, and none is old enough to die by 0.5 s
    // of a 3 s life, so an unchanged count means that the release has stopped.
    EXPECT_EQ(effect->GetLiveCount() == after, row.stopped) << effect->GetLiveCount();
  }
}

TEST_F(EmitterLifeTest, AnEffectStoppedWithItsParticlesEndsInTheUpdateOfTheLastDeath) {
  auto effect = Effect("", "ParticlesCount=\"100\"", 0.5f);
  ASSERT_TRUE(effect);
  effect->Start(1, 0.0f);
  effect->Update(0.25f, nullptr);
  effect->Stop(2);
  int updates = 0;
  // The limit of 100 keeps the test from hanging should the particles not die.
  while (effect->GetLiveCount() > 0 && updates < 100) {
    EXPECT_FALSE(effect->IsEffectWorkEnd());
    EXPECT_EQ(effect->Update(0.1f, nullptr), 0);
    ++updates;
  }
  // The youngest particle is 0.05 s old at the stop. After four updates it is 0.45 s old and
  // alive; the fifth takes it to 0.55 s, past its life of 0.5 s.
  EXPECT_EQ(updates, 5);
  EXPECT_TRUE(effect->IsEffectWorkEnd());
  // The update of the last death still returned 0; the 1 comes from the update after it.
  EXPECT_EQ(effect->Update(0.1f, nullptr), 1);
  EXPECT_EQ(Draw(*effect), 1);
  // Start leaves the end.
  effect->Start(1, 0.0f);
  EXPECT_FALSE(effect->IsEffectWorkEnd());
  EXPECT_EQ(effect->Update(0.1f, nullptr), 0);
  // An effect without emitters never ends.
  CParticleEffect empty;
  empty.Update(100.0f, nullptr);
  EXPECT_FALSE(empty.IsEffectWorkEnd());
  EXPECT_FALSE(empty.CanEnd());
  // The restarted effect is not infinite but is still releasing, so it cannot end yet; Stop(1)
  // below changes that.
  EXPECT_FALSE(effect->CanEnd());
  effect->Stop(1);
  EXPECT_TRUE(effect->CanEnd());
}

TEST_F(EmitterLifeTest, ARunAheadReleasesAtOnceAndTheParticlesMoveFromTheNextUpdate) {
  auto effect = Effect("<ReleaseSpeed><Value Len=\"10\"/></ReleaseSpeed>");
  ASSERT_TRUE(effect);
  effect->Start(0, 2.0f);
  const std::vector<CParticle*>& live = Live(*effect);
  // The run-ahead of 2 s at 20 a second gives 40 particles. They have a release speed of 10 but
  // still stand at the origin.
  EXPECT_EQ(live.size(), 40u);
  for (const CParticle* p : live) EXPECT_EQ(p->position, zelmath::Vec3<float>(0, 0, 0));
  // Nothing was written yet: nothing is drawn.
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  // The recorded calls were cleared just before, so the count below belongs to this Draw alone. It
  // returns 0, as for an effect that has not ended, though it issues no draw call.
  EXPECT_EQ(Draw(*effect), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), 0);
  effect->Update(0.1f, nullptr);
  // 0.1 s at a speed of 10 moves the particle by 1; a speed given by Len alone points along Z.
  EXPECT_NEAR(live.front()->position.z, 1.0f, 1e-4f);
  Draw(*effect);
  // All quads go out in a single triangle-list call, two triangles for each live particle.
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, " + std::to_string(2 * effect->GetLiveCount()) + ")"), 1);
}

TEST_F(EmitterLifeTest, AnInfiniteEffectIsPreWarmedInTwentyStepsForATwoSecondLife) {
  auto effect = Effect("", "ParticlesCount=\"100\"", 2.0f, 1);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Load(0x10009u), 1);
  // The pre-warm happens inside Load, without a Start, and runs the clock for as long as one
  // particle lives.
  EXPECT_NEAR(effect->GetElapsedTime(), 2.0f, 1e-4f);
  // 2 s at 20 a second release 40; one fewer is accepted because the oldest is just reaching the
  // end of its 2 s life.
  EXPECT_GE(effect->GetLiveCount(), 39);
  // Not infinite: no pre-warm.
  auto plain = Effect("", "ParticlesCount=\"100\"", 2.0f, 0);
  ASSERT_TRUE(plain);
  plain->Load(0x10009u);
  EXPECT_EQ(plain->GetElapsedTime(), 0.0f);
}

TEST_F(EmitterLifeTest, MovingTheEffectLeavesItsParticlesInTheWorldUnlessTheyMoveWithIt) {
  auto effect = Effect("<EmitterPosition X=\"1\" Y=\"0\" Z=\"2\"/>");
  ASSERT_TRUE(effect);
  effect->Start(1, 0.0f);
  effect->Update(0.1f, nullptr);
  ASSERT_EQ(Live(*effect).size(), 2u);
  // Copied by value, because the moves below change the particle's own position.
  const zelmath::Vec3<float> before = Live(*effect)[0]->position;
  effect->SetPosition3D(zelmath::Vec3<float>(10, 0, 0));
  // Particle positions are stored relative to the effect. Moving the effect by 10 in X takes 10
  // off them, which leaves the particles where they were in the world.
  EXPECT_EQ(Live(*effect)[0]->position, before - zelmath::Vec3<float>(10, 0, 0));
  effect->SetPositionZ3D(5.0f);
  // SetPositionZ3D changes Z and keeps the X of 10, so both shifts now show.
  EXPECT_EQ(Live(*effect)[0]->position, before - zelmath::Vec3<float>(10, 0, 5));
  effect->SetPosition3DWithParticles(zelmath::Vec3<float>(20, 0, 5));
  // The effect went from X 10 to 20 and the stored positions stayed the same, so in the world the
  // particles moved along by 10.
  EXPECT_EQ(Live(*effect)[0]->position, before - zelmath::Vec3<float>(10, 0, 5));
  EXPECT_EQ(effect->GetPosition3D(), zelmath::Vec3<float>(20, 0, 5));
  // The alpha reaches the particles at the next draw.
  effect->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(Live(*effect)[0]->opacity, 1.0f);
  Draw(*effect);
  EXPECT_FLOAT_EQ(Live(*effect)[0]->opacity, 0.5f);
}

}  // namespace
