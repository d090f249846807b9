// The small parts under the emitters, as one table of cases: the pool and its free list, the
// motion step, the random ranges, the stepped rotation, the modifiers' time window and curve,
// and the owned lists' Remove and out-of-range entries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "particles/BasicEmitter.h"
#include "particles/Modifier.h"
#include "particles/ModifierCollection.h"
#include "particles/ModifierMath.h"
#include "particles/Particle.h"
#include "particles/ParticleCollection.h"
#include "particles/ParticleEffect.h"
#include "particles/ParticleRandom.h"
#include "support/TestSupport.h"

namespace {

using namespace ParticleEngine;

// Records what the time window gave it; counts its deletions.
class CWindowProbe : public CModifier {
 public:
  // A null counter turns the counting off; Clone builds its copies this way, so only the probe
  // that was given a counter adds to it.
  explicit CWindowProbe(int* deleted = nullptr) : CModifier(MODIFIER_OPACITY), m_deleted(deleted) {}
  ~CWindowProbe() override {
    if (m_deleted) ++*m_deleted;
  }
  void SetWindow(float start, float end) {
    m_startTime = start;
    m_endTime = end;
  }
  // CorrectTime takes the step, local time and window by reference and may shorten the step, so it
  // works on a local copy of dt. Its return value says whether the window overlaps this step; the
  // cases read the shortened step and the window length only when it does.
  void Process(float dt, CParticle* particle) override {
    float step = dt, local = 0.0f, window = 0.0f;
    touched = CorrectTime(step, local, window, particle);
    lastStep = step;
    lastLocal = local;
    lastWindow = window;
  }
  CModifier* Clone() override {
    auto* copy = new CWindowProbe();
    CloneBaseSettings(copy);
    return copy;
  }
  bool touched = false;
  float lastStep = 0.0f, lastLocal = 0.0f, lastWindow = 0.0f;

 private:
  // Not owned: the counter must outlive the probe, whose destructor writes through it.
  int* m_deleted;
};

// One row of the table. The checks capture nothing, so each builds its own objects and no row
// depends on an earlier one.
struct SCase {
  const char* name;
  std::function<void()> check;
};

TEST(ParticleBasicsTest, PoolMotionRandomStepsWindowCurveAndLists) {
  const std::vector<SCase> cases = {
      {"a pool of 3 hands out three, then null; the one pushed back comes next",
       [] {
         ParticleCollection pool(3);
         // Count is the pool's capacity: it is already 3 before a particle has been added, and the
         // 100 below comes from a pool that never gets one.
         EXPECT_EQ(pool.Count(), 3);
         while (pool.IsAddParticle()) pool.AddParticle(new CParticleTexture());
         // A set shows a particle handed out twice as a size below 3. A null would take up a place
         // of its own, hence the separate count of nulls.
         std::set<CParticle*> taken;
         for (int i = 0; i < 3; ++i) taken.insert(pool.PopFreeParticle());
         EXPECT_EQ(taken.size(), 3u);
         EXPECT_EQ(taken.count(nullptr), 0u);
         EXPECT_EQ(pool.PopFreeParticle(), nullptr);
         CParticle* back = *taken.begin();
         pool.PushFreeParticle(back);
         EXPECT_EQ(pool.PopFreeParticle(), back);
         EXPECT_EQ(ParticleCollection(100).Count(), 100);
       }},
      {"impulse (0, 0, -10) on speed (0, 0, 5) for 0.1 s: speed (0, 0, 4), moved 0.4",
       [] {
         CParticleTexture p;
         p.impulse = zelmath::Vec3<float>(0, 0, -10);
         p.speed = zelmath::Vec3<float>(0, 0, 5);
         // The speed changes first and the move uses the new speed: 5 - 10 * 0.1 = 4, then 4 * 0.1
         // = 0.4. Moving before the impulse would give 0.5.
         p.Update(0.1f, 1);
         EXPECT_NEAR(p.speed.x, 0.0f, 1e-6f);
         EXPECT_NEAR(p.speed.z, 4.0f, 1e-5f);
         EXPECT_NEAR(p.position.z, 0.4f, 1e-5f);
         EXPECT_NEAR(p.age, 0.1f, 1e-7f);
       }},
      {"integer ranges (-1, 1) and (0, 3) never reach their upper end; (0, 0) draws nothing",
       [] {
         // The scripted draws include 0 and 32767, the lowest and highest values, where a range
         // that included its upper end would give itself away.
         moru_test::CScriptedRandom random({0, 1, 2, 3, 4, 5, 32766, 32767});
         std::set<int> low, high;
         for (int i = 0; i < 8; ++i) low.insert(RandomRangeInt(-1, 1));
         random.Script({0, 1, 2, 3, 4, 5, 32766, 32767});
         for (int i = 0; i < 8; ++i) high.insert(RandomRangeInt(0, 3));
         EXPECT_EQ(low, (std::set<int>{-1, 0}));
         EXPECT_EQ(high, (std::set<int>{0, 1, 2}));
         // The number of draws used so far. Equal bounds must leave it as it is, or a range with
         // no spread would shift the random numbers of whatever is drawn next.
         const int taken = random.Taken();
         EXPECT_EQ(RandomRangeInt(0, 0), 0);
         EXPECT_EQ(RandomRange(0.0f, 0.0f), 0.0f);
         EXPECT_EQ(random.Taken(), taken);
         // The widest span overflows no int.
         random.Script({32767});
         // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
         // literal. The span of 4294967295 does not fit an int either; the draw is added to the
         // lower bound, giving -2147450881.
         EXPECT_EQ(RandomRangeInt(-2147483647 - 1, 2147483647), -2147483647 - 1 + 32767);
       }},
      {"steps of 0.5 with variation 1: 0, 0.5, 1, 0, 0.5; step 0 always 0",
       [] {
         // The last member is the counter, which moves on with each call: counts 0, 1 and 2 give
         // 0, 0.5 and 1, then it starts over. These values are exact in binary, so the vectors can
         // be compared with ==.
         CVariableStepsFloat steps{0.0f, 1.0f, 0.5f, 0};
         std::vector<float> got;
         for (int i = 0; i < 5; ++i) got.push_back(steps.GetStepsValue());
         EXPECT_EQ(got, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, 0.5f}));
         CVariableStepsFloat none{0.0f, 1.0f, 0.0f, 7};
         EXPECT_EQ(none.GetStepsValue(), 0.0f);
         // With a step of 0 the counter stays at 7: the call returns before it advances anything.
         EXPECT_EQ(none.counter, 7);
       }},
      {"window 0.5 to 1.0, step 0.2: aged 0.4 and 0.9 get 0.1, aged 1.1 is not touched",
       [] {
         CWindowProbe probe;
         probe.SetWindow(0.5f, 1.0f);
         CParticleTexture p;
         p.life = 3.0f;
         // The age is taken at the start of the step. From 0.4 the step runs to 0.6 and 0.1 of it
         // lies after the start at 0.5; from 0.9 it runs to 1.1 and 0.1 lies before the end at
         // 1.0. At 1.1 the window is already over.
         for (auto row : {std::make_pair(0.4f, true), std::make_pair(0.9f, true), std::make_pair(1.1f, false)}) {
           p.age = row.first;
           probe.Process(0.2f, &p);
           EXPECT_EQ(probe.touched, row.second) << "age " << row.first;
           if (row.second) {
             EXPECT_NEAR(probe.lastStep, 0.1f, 1e-6f) << "age " << row.first;
             EXPECT_NEAR(probe.lastWindow, 0.5f, 1e-6f);
           }
         }
         // EndTime 0: the window runs to the end of the particle's life.
         probe.SetWindow(1.0f, 0.0f);
         p.age = 2.0f;
         probe.Process(0.1f, &p);
         EXPECT_TRUE(probe.touched);
         // The life of 3 stands in for the end: the window is 3 - 1 = 2 long, and at age 2 the
         // local time is 1, so the ratio is 0.5.
         EXPECT_NEAR(probe.lastLocal / probe.lastWindow, 0.5f, 1e-6f);
         // The copy must keep the 0 itself, not the end worked out for this particle, since
         // particles with other lives need their own.
         std::unique_ptr<CModifier> copy(probe.Clone());
         EXPECT_EQ(copy->GetEndTime(), 0.0f);
         EXPECT_EQ(copy->GetStartTime(), 1.0f);
       }},
      {"curve (0, 1), (1, 0): 0.75 at 0.25, 1 below 0, 0 at 0 and at 1 or more",
       [] {
         // The last argument of CurveValue is what an empty list returns; -1 lies outside the
         // curve's values, so it can't be mistaken for a point. Position 0 gives 0 although the
         // point there has the value 1, and only positions below it give that 1.
         const PointList curve = {Vector2(0, 1), Vector2(1, 0)};
         EXPECT_FLOAT_EQ(CurveValue(curve, 0.25f, -1.0f), 0.75f);
         EXPECT_FLOAT_EQ(CurveValue(curve, -0.5f, -1.0f), 1.0f);
         EXPECT_FLOAT_EQ(CurveValue(curve, 0.0f, -1.0f), 0.0f);
         EXPECT_FLOAT_EQ(CurveValue(curve, 1.0f, -1.0f), 0.0f);
         EXPECT_FLOAT_EQ(CurveValue(curve, 2.0f, -1.0f), 0.0f);
         EXPECT_FLOAT_EQ(CurveValue(PointList(), 0.5f, -1.0f), -1.0f);
       }},
      {"Remove deletes once what it took out, leaves alone what it did not hold; off the list null",
       [] {
         // Declared before the stranger, whose destructor still adds to it when this check ends.
         int deleted = 0;
         // On the heap because Remove deletes it. Held twice, both entries must go with a single
         // delete; an entry left behind would point to freed memory.
         auto* twice = new CWindowProbe(&deleted);
         // On the stack, so a Remove that deleted an object it does not hold would free memory
         // that never came from new.
         CWindowProbe stranger(&deleted);
         {
           ModifierCollection modifiers;
           modifiers.Add(twice);
           modifiers.Add(twice);
           modifiers.Remove(twice);
           EXPECT_EQ(deleted, 1);
           EXPECT_EQ(modifiers.Count(), 0);
           modifiers.Remove(&stranger);
           EXPECT_EQ(deleted, 1);
           EXPECT_EQ(modifiers[0], nullptr);
           EXPECT_EQ(modifiers[-1], nullptr);
         }
         CParticleEffect effect;
         auto* kept = new CBasicEmitter(1);
         CBasicEmitter outside(1);
         effect.AddEmitter(kept);
         effect.Remove(&outside);
         EXPECT_EQ(effect.Count(), 1);
         EXPECT_EQ(effect[0], kept);
         EXPECT_EQ(effect[1], nullptr);
         // The index operator returns a reference, so past the end there has to be something to
         // write to. The next read off the list must give null again, not the pointer stored here.
         effect[5] = kept;  // writes the null entry, not the list
         EXPECT_EQ(effect[5], nullptr);
         effect.Remove(kept);
         EXPECT_EQ(effect.Count(), 0);
       }},
  };
  for (const SCase& c : cases) {
    // Names the row in each failure message. The checks use EXPECT only, so a failing row does not
    // stop those after it.
    SCOPED_TRACE(c.name);
    c.check();
  }
}

}  // namespace
