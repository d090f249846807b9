// zelcore::CAverageFPS: the average frame rate over a sliding window of frames. Single
// outliers (a frame at under half or over twice the last rate) and bursts of up to four are
// held back; a fifth consecutive outlier lets the burst in. Main thread only, but for the
// average itself, which the video decoding worker reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace zelcore {

class CAverageFPS {
 public:
  // Windows below 2 frames become 2.
  explicit CAverageFPS(int32_t windowSize = 30);

  // One frame's duration in seconds (its rate is 1/t truncated).
  void PushTimeFrame(float frameTime);
  int32_t GetAverageFPS() const { return m_average.load(std::memory_order_relaxed); }
  // Target rate; values below 1 become 1.
  void SetDefaultFPS(int32_t fps);
  // Average over target: 1.0 for a target of 0 or less, 1e-11 for an average of 0 or less.
  float GetDeltaAverageFromDefault() const;

 private:
  int32_t m_windowSize;
  std::atomic<int32_t> m_average{60};
  int32_t m_target = 60;
  std::vector<int32_t> m_samples;   // oldest first
  std::vector<int32_t> m_heldBack;  // outliers not yet in the window
};

// The singleton (window 30, target 60); null when allocation fails.
CAverageFPS* CGlobalAverageFPSGetInstance();
void GlobalAverageFPSDestroy();
// Whether the singleton exists, without making it.
bool GlobalAverageFPSExists();

}  // namespace zelcore
