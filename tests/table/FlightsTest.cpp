// Chain-break and lock-and-key flights, card trails, flying numbers and the score count-up.
#include <gtest/gtest.h>

#include "PlayFakes.h"
#include "table/CardFlights.h"
#include "table/FlyingNumbers.h"
#include "table/ModelCache.h"

using play_test::CFakeModel;
using play_test::CPlayFakes;
using play_test::RunFor;
using V = zelmath::Vec3<float>;

namespace {
// Steps the table's flying effects by hand at 60 frames a second and checks when they end and
// where they leave things. The flights and numbers are updated in loops until they report that
// they are finished, with a limit on frames or seconds so that a stuck effect fails the test
// instead of hanging it. Tests that need models from the cache fill the shared CModelCache first
// and destroy it at the end, so nothing carries over to the next test.
const float kDt = 1.0f / 60.0f;
}

TEST(FlightsTest, ChainFlightFedFourTimesTheFrameEndsAfterThirtyFrames) {
  CFakeModel card, chain;
  SChainFlight flight;
  flight.Init(&card, &chain, V(0.0f, 0.0f, 0.0f), V(100.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f));
  int frames = 0;
  float biggest = 0.0f;
  while (!flight.m_done && frames < 100) {
    // Thirty frames of 4/60 add up to 2 units of flight time, which is half a second on the clock.
    flight.Update(4.0f * kDt);
    biggest = std::max(biggest, flight.m_scale);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(flight.m_position, V(100.0f, 0.0f, 0.0f));
  EXPECT_EQ(flight.m_alpha, 1.0f);
  // The scale grows during the flight and is back down by some later frame, so the peak has to be
  // collected inside the loop.
  EXPECT_NEAR(biggest, 2.0f, 0.01f);
  flight.Render();
  EXPECT_EQ(chain.calls.back(), "Render");
  // The card model's last call sets full alpha, so rendering does not leave it faded for whoever
  // draws it next.
  EXPECT_EQ(card.calls.back(), "SetAlpha 1");
  SChainFlight bare;
  // A flight without models must survive Render.
  bare.Init(nullptr, nullptr, V(), V(), V());
  bare.Render();
}

TEST(FlightsTest, LockAndKeyFlightInTwoThirdsOfASecond) {
  CFakeModel lock, key;
  lock.SetDirection3D(V(0.0f, 0.0f, 1.0f));
  key.SetDirection3D(V(0.0f, 0.0f, 1.0f));
  SLockKeyFlight idle;
  // Both models are needed: without the key the flight does not become active, and Render must
  // still be harmless.
  idle.Init(&lock, nullptr, V(), V());
  EXPECT_FALSE(idle.m_active);
  idle.Render();

  SLockKeyFlight flight;
  flight.Init(&lock, &key, V(0.0f, 0.0f, 100.0f), V(200.0f, 0.0f, 100.0f));
  // The key starts at x = 200 and the lock lies at x = 0, so the key ends up pointing along -x,
  // towards the lock.
  EXPECT_NEAR(flight.m_keyEndDirection.x, -1.0f, 1e-6f);
  int frames = 0;
  bool keyArrived = false;
  while (!flight.m_done && frames < 100) {
    flight.Update(3.0f * kDt);
    // Phase 1 begins when the key reaches the lock. At 3/60 per frame that takes 20 frames, and
    // the lock's fall takes about 20 more. The frame counter has not yet been raised here, hence
    // the + 1 below.
    if (!keyArrived && flight.m_phase == 1) {
      keyArrived = true;
      EXPECT_EQ(flight.m_keyPosition, V(0.0f, 0.0f, 100.0f));
      EXPECT_EQ(flight.m_keyDepth, 0.0f);
      EXPECT_NEAR(frames + 1, 20, 1);
    }
    ++frames;
  }
  EXPECT_NEAR(frames, 40, 1);
  EXPECT_FALSE(flight.m_active);
  // The lock drops 500 units from its height of 100. The tolerance of 30 allows for where the last
  // frame happens to stop.
  EXPECT_NEAR(flight.m_lockPosition.z, 100.0f - 500.0f, 30.0f);
}

TEST(FlightsTest, FlyingNumbersTimingAndColour) {
  CFlyingNumbers numbers;
  // A value of 0 is stored but has no digits, so it shows nothing.
  numbers.Add(0, V(), 0.0f);
  numbers.Add(70, V(10.0f, 0.0f, 20.0f), 0.5f);
  ASSERT_EQ(numbers.Numbers().size(), 2u);
  EXPECT_TRUE(numbers.Numbers().front().m_digits.empty());
  const SFlyingNumber& seventy = numbers.Numbers().back();
  EXPECT_EQ(seventy.m_digits, (std::vector<int>{7, 0}));
  EXPECT_EQ(seventy.m_startColour.r, 0.0f);
  EXPECT_EQ(seventy.m_startColour.g, 1.0f);
  EXPECT_NEAR(seventy.m_startColour.b, 0.24f, 1e-6f);

  // Invisible for the 0.5 s delay, in within about 0.3 s, settled about 0.15 s later, then a
  // drift of 100 units up while fading out, in 0.67 s.
  float elapsed = 0.0f;
  float inAt = -1.0f, settledAt = -1.0f;
  while (!numbers.Numbers().empty() && elapsed < 5.0f) {
    numbers.Update(kDt);
    elapsed += kDt;
    // The update may have removed the last number, and back() on an empty list is undefined.
    if (numbers.Numbers().empty()) break;
    const SFlyingNumber& n = numbers.Numbers().back();
    if (elapsed < 0.5f - kDt) {
      ASSERT_LT(n.m_time, 0.0f);
    }
    // The number's own clock marks its stages: below 0 it waits, at 1 it is in, at 2 it has
    // settled. The -1 start values make sure just the first crossing is recorded.
    if (inAt < 0.0f && n.m_time >= 1.0f) inAt = elapsed;
    if (settledAt < 0.0f && n.m_time >= 2.0f) settledAt = elapsed;
  }
  EXPECT_NEAR(inAt, 0.5f + 0.3f, 2 * kDt);
  EXPECT_NEAR(settledAt, 0.8f + 0.15f, 2 * kDt);
  EXPECT_NEAR(elapsed, 0.95f + 0.67f, 3 * kDt);
  // The last value outlives the number that showed it.
  EXPECT_EQ(numbers.GetLastValue(), 70);
}

TEST(FlightsTest, NumbersDrawTheirDigitsAndSkipMissingOnes) {
  CPlayFakes fakes;
  fakes.AddModelFile(L"Card.ZELM");
  CModelCache* cache = CModelCache::GetInstance();
  // Digit 7 alone is put into the cache, so 70 has one digit that can be drawn and one that
  // cannot.
  cache->GetOrLoadModel(L"Card.ZELM", L"digit_7");
  CFlyingNumbers numbers;
  numbers.LoadDigits();
  EXPECT_EQ(numbers.GetDigitSpacing(), 55.0f);
  numbers.Add(70, V(100.0f, 0.0f, 0.0f), 0.0f);
  numbers.Update(kDt);
  auto* seven = static_cast<CFakeModel*>(cache->FindModel(L"Card.ZELM", L"digit_7"));
  // Loading may already have made calls on the model; clearing them leaves just those of Render to
  // count.
  seven->calls.clear();
  numbers.Render();
  ASSERT_EQ(seven->calls.size(), 5u);  // digit 0 has no model: only the 7 is drawn
  EXPECT_EQ(seven->calls[0].rfind("SetPosition3D ", 0), 0u);
  CModelCache::DestroyInstance();
}

// Three values of 300 arrive one by one: "Chislo" each time and a count of 300, 600, 900; with
// all arrived the count rises and flies to the panel in 1 s, and ends finished.
TEST(FlightsTest, ScoreCountGathersAndFliesToThePanel) {
  CPlayFakes fakes;
  CScoreEffect score;
  score.Start(V(500.0f, 0.0f, 400.0f), 0.0f);
  EXPECT_TRUE(score.IsRunning());
  score.Add(300, V(-100.0f, 0.0f, 0.0f), 0.0f);
  // The delays of 0, 0.3 and 0.6 s keep the arrivals apart, so each sum can be seen on its own.
  score.Add(300, V(0.0f, 0.0f, -100.0f), 0.3f);
  score.Add(300, V(100.0f, 0.0f, 0.0f), 0.6f);
  std::vector<int> shown;
  float flightStart = -1.0f, elapsed = 0.0f;
  while (score.IsRunning() && elapsed < 10.0f) {
    score.Update(kDt);
    elapsed += kDt;
    const int value = score.GetCount().m_value;
    // Only changes are recorded, and the 0 before the first arrival is skipped, so the list holds
    // the steps of the count rather than one entry per frame.
    if (value > 0 && (shown.empty() || shown.back() != value)) shown.push_back(value);
    if (flightStart < 0.0f && score.IsFlying()) flightStart = elapsed;
  }
  EXPECT_EQ(shown, (std::vector<int>{300, 600, 900}));
  EXPECT_EQ(fakes.sounds.Count(L"Chislo"), 3);
  EXPECT_TRUE(score.IsFinished());
  // The count ends at the position given to Start, shrunk to nothing.
  EXPECT_EQ(score.GetCount().m_position, V(500.0f, 0.0f, 400.0f));
  EXPECT_EQ(score.GetCount().m_scale, 0.0f);
  // After the flight starts: a 1 s rise, then the 1 s bow to the panel.
  EXPECT_NEAR(elapsed - flightStart, 2.0f, 3 * kDt);
}

TEST(FlightsTest, AScoreCountWithNothingToCountEnds) {
  CScoreEffect score;
  score.Start(V(), 0.5f);
  // With no values added the effect simply waits out its 0.5 s start delay, then ends within the
  // next 0.1 s.
  RunFor(0.5f, [&](float dt) { score.Update(dt); }, kDt);
  EXPECT_TRUE(score.IsRunning());
  RunFor(0.1f, [&](float dt) { score.Update(dt); }, kDt);
  EXPECT_FALSE(score.IsRunning());
  EXPECT_TRUE(score.IsFinished());
}

TEST(FlightsTest, CardTrailTakesThePooledEffectsInTurn) {
  CPlayFakes fakes;
  fakes.effectsLoad = true;
  fakes.AddModelFile(L"Card.ZELM");
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  SCardTrail first;
  first.Init(V(1.0f, 0.0f, 2.0f), V(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(first.m_model, cache->FindModel(L"Card.ZELM", L"Card_Diamond_1"));
  ASSERT_NE(first.m_effect, nullptr);
  EXPECT_EQ(static_cast<play_test::CFakeEffect*>(first.m_effect)->calls.back(), "Start 1 0");
  EXPECT_EQ(first.m_loaderEffect, cache->GetLevelLoaderEffect());
  EXPECT_GE(first.m_arc, -75.0f);
  EXPECT_LE(first.m_arc, 25.0f);
  // The target stays at the origin, since Init receives a start position and a direction but no
  // target.
  EXPECT_EQ(first.m_target, V());

  // With the switch off, Init returns the trail untouched: no model, and a start still at the
  // origin despite the position passed in.
  CardTrailSwitches().trail = false;
  SCardTrail off;
  off.Init(V(1.0f, 0.0f, 2.0f), V());
  EXPECT_EQ(off.m_model, nullptr);
  EXPECT_EQ(off.m_start, V());
  // The switches are shared by all trails, so the setting must be put back for later tests.
  CardTrailSwitches().trail = true;
  CModelCache::DestroyInstance();
}
