// Frame pacing: the interval and expected count, the correction table, waiting against a fake
// frame timer, and stopping while the pacing thread sleeps.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/FrameLimiter.h"
#include "support/TestSupport.h"

namespace {

TEST(FrameLimiterTest, IntervalAndCorrectionTable) {
  const struct {
    int32_t start, frames, expect;
  } kCases[] = {{0, 68, 1}, {0, 67, 0}, {0, 56, -1}, {0, 57, 0}, {100, 80, 100}, {-3, 70, -2}, {0, 62, 0}};
  for (const auto& c : kCases) {
    CFrameLimiter limiter;
    limiter.SetFPS(60);
    EXPECT_EQ(limiter.GetInterval(), 16u);
    limiter.SetCorrection(c.start);
    limiter.UpdateCorrection(c.frames);
    EXPECT_EQ(limiter.GetCorrection(), c.expect) << c.start << " with " << c.frames << " frames";
  }
  CFrameLimiter thirty;
  thirty.SetFPS(30);
  EXPECT_EQ(thirty.GetInterval(), 33u);
}

TEST(FrameLimiterTest, WaitsOnlyForAnEarlyFrame) {
  moru_test::CFakeClock clock;
  CFrameLimiter limiter;
  limiter.SetFPS(60);
  // A late frame (20 ms since the last wait) does not wait and drops a pending signal.
  clock.Advance(0.020);
  const auto start = std::chrono::steady_clock::now();
  limiter.Wait(1, 0.010f);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(16));
  // An early frame waits for the next signal and consumes it.
  const uint64_t before = limiter.GetSignalCount();
  limiter.Wait(1, 0.010f);
  EXPECT_GT(limiter.GetSignalCount(), before);
  EXPECT_FALSE(limiter.IsSignalled());
  // A second already running late (20 ms a frame on average) never waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  limiter.Wait(10, 0.200f);
  EXPECT_FALSE(limiter.IsSignalled());
}

TEST(FrameLimiterTest, StopDuringASleepSendsNoLaterSignal) {
  CFrameLimiter limiter;
  limiter.SetFPS(60);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  limiter.Stop();
  EXPECT_FALSE(limiter.HasThread());
  EXPECT_FALSE(limiter.HasEvent());
  const uint64_t after = limiter.GetSignalCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(limiter.GetSignalCount(), after);
  limiter.Stop();  // a second stop only restarts the timer
  limiter.Wait(0, 0.0f);  // without event and thread nothing blocks
}

}  // namespace
