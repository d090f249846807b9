#include <gtest/gtest.h>

#include <vector>

#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "support/TestSupport.h"

using namespace zelcore;

namespace {

// A run of frames: `count` frames of `seconds` each.
struct SRun {
  int count;
  float seconds;
};

struct SFpsCase {
  const char* name;
  std::vector<SRun> runs;
  int expectedAverage;
};

void PrintTo(const SFpsCase& c, std::ostream* os) { *os << c.name; }

class AverageFPSTable : public ::testing::TestWithParam<SFpsCase> {};

TEST_P(AverageFPSTable, AverageAfterTheRuns) {
  CAverageFPS fps;
  for (const SRun& r : GetParam().runs)
    for (int i = 0; i < r.count; ++i) fps.PushTimeFrame(r.seconds);
  EXPECT_EQ(fps.GetAverageFPS(), GetParam().expectedAverage);
}

INSTANTIATE_TEST_SUITE_P(
    PartNumbers, AverageFPSTable,
    ::testing::Values(
        // 1/60 s as a float is a little over 1/60: the rate truncates to 59.
        SFpsCase{"SixtiethTruncatesTo59", {{1, 1.0f / 60.0f}}, 59},
        SFpsCase{"ExactlyDividingTime", {{1, 0.015625f}}, 64},
        SFpsCase{"ThirtyFrames", {{30, 0.015625f}}, 64},
        // A single outlier (rate 8 against 64) is held back.
        SFpsCase{"SingleSpikeHeldBack", {{30, 0.015625f}, {1, 0.125f}, {1, 0.015625f}}, 64},
        SFpsCase{"FourSpikesHeldBack", {{30, 0.015625f}, {4, 0.125f}}, 64},
        // The fifth consecutive outlier brings all five in: (25 * 64 + 5 * 8) / 30.
        SFpsCase{"FifthSpikeLetsTheBurstIn", {{30, 0.015625f}, {5, 0.125f}}, 54},
        // The first rate counts twice; a ratio of exactly 0.5 is no outlier: 64, 64, 32.
        SFpsCase{"FirstPushCountsTwice", {{1, 0.015625f}, {1, 0.03125f}}, 53},
        SFpsCase{"SteadyForty", {{40, 0.025f}}, 40},
        // A frame time of 0 has no rate (1/0 is no integer): rate 0, an outlier, held back.
        SFpsCase{"ZeroFrameTimeIsHeldBack", {{30, 0.015625f}, {1, 0.0f}}, 64},
        SFpsCase{"OnlyZeroFrameTimes", {{3, 0.0f}}, 0}),
    [](const ::testing::TestParamInfo<SFpsCase>& info) { return std::string(info.param.name); });

TEST(AverageFPSTest, TargetAndRatio) {
  CAverageFPS fps;
  EXPECT_FLOAT_EQ(fps.GetDeltaAverageFromDefault(), 1.0f);
  fps.SetDefaultFPS(0);  // becomes 1
  EXPECT_FLOAT_EQ(fps.GetDeltaAverageFromDefault(), 60.0f);
  CAverageFPS small(1);  // a window of 2
  small.PushTimeFrame(0.5f);
  small.PushTimeFrame(0.5f);
  small.PushTimeFrame(0.25f);  // 2, 4: the oldest 2 leaves
  EXPECT_EQ(small.GetAverageFPS(), 3);
}

// One step each time more than 0.3 s has passed, down to 1; the particle event on the third
// low reading (the dynamic level not above the configured one).
struct SStep {
  double advance;
  int dynamic;
  bool particleEvent;
};

TEST(DevicePerformanceTest, StepsDownAtFortyAgainstSixty) {
  moru_test::CFakeClock clock;
  GlobalAverageFPSDestroy();
  CAverageFPS* fps = CGlobalAverageFPSGetInstance();
  ASSERT_NE(fps, nullptr);
  for (int i = 0; i < 40; ++i) fps->PushTimeFrame(0.025f);
  ASSERT_EQ(fps->GetAverageFPS(), 40);
  ASSERT_NEAR(fps->GetDeltaAverageFromDefault(), 0.667f, 0.001f);

  CDevicePerformance dp;
  const SStep steps[] = {
      {0.1, 5, false}, {0.1, 5, false}, {0.09, 5, false},  // 0.29 s: not yet
      {0.02, 4, false},                                     // 0.31 s: first low reading
      {0.2, 4, false}, {0.2, 3, false},                     // second
      {0.31, 2, true},                                      // third: the event, then down
      {0.31, 1, true}, {0.31, 1, true}, {5.0, 1, true},     // never below 1
  };
  int n = 0;
  for (const SStep& s : steps) {
    clock.Advance(s.advance);
    dp.Update();
    EXPECT_EQ(dp.GetPerformance(2), s.dynamic) << "update " << n;
    EXPECT_EQ(dp.IsEventDownPerformanceParticle(), s.particleEvent) << "update " << n;
    ++n;
  }
  GlobalAverageFPSDestroy();
}

TEST(DevicePerformanceTest, HighRateStepsUpAndLevelsAreChecked) {
  moru_test::CFakeClock clock;
  GlobalAverageFPSDestroy();
  CAverageFPS* fps = CGlobalAverageFPSGetInstance();
  for (int i = 0; i < 40; ++i) fps->PushTimeFrame(0.01f);  // 100 against 60: ratio 1.67
  CDevicePerformance dp;
  dp.SetPerformance(2, 3);
  clock.Advance(0.31);
  dp.Update();
  EXPECT_EQ(dp.GetPerformance(2), 4);
  dp.SetPerformance(2, 6);
  EXPECT_EQ(dp.GetPerformance(2), 0);  // outside 1 to 5
  dp.SaveLastPerformanceDynamic();
  EXPECT_EQ(dp.GetPerformance(3), 5);  // dynamic not active: the configured level
  dp.SetActiveDynamicDevicePerformance(true);
  EXPECT_EQ(dp.GetPerformance(3), 0);  // the saved level
  dp.SetPerformance(7, 1);  // no such slot
  EXPECT_EQ(dp.GetPerformance(1), 5);
  dp.SetActiveVeryLowPerformanceParticle(true);
  EXPECT_TRUE(dp.IsEventDownPerformanceParticle());
  GlobalAverageFPSDestroy();
}

}  // namespace
