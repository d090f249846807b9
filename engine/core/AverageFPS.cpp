/*
 * Turns frame times into whole frame rates, holds back rates that jump too far from the last
 * accepted one, and averages the rest. Only the finished average is published through the atomic;
 * the sample lists are not guarded. One shared object is kept behind a file-local pointer.
 */
#include "core/AverageFPS.h"

#include "core/GlobalInstance.h"

namespace zelcore {

namespace {
CAverageFPS* g_averageFps = nullptr;
}

CAverageFPS::CAverageFPS(int32_t windowSize) : m_windowSize(windowSize < 2 ? 2 : windowSize) {}

void CAverageFPS::PushTimeFrame(float frameTime) {
  // A zero or negative frame time has no rate: it would divide by zero or go negative.
  const float inverse = frameTime > 0.0f ? 1.0f / frameTime : 0.0f;
  // 2147483520 is the largest float below 2^31; converting anything larger to int32_t would be
  // undefined. A 0.016 s frame gives about 62.5, stored as 62.
  const int32_t rate = inverse >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(inverse);
  bool changed = false;
  if (m_samples.empty()) {
    m_samples.push_back(rate);
    changed = true;
  }
  const int32_t last = m_samples.back();
  bool outlier = false;
  // After a rate of 0 the next rate is accepted whatever it is.
  if (last > 0) {
    const float ratio = static_cast<float>(rate) / static_cast<float>(last);
    outlier = ratio < 0.5f || ratio > 2.0f;
  }
  if (!outlier) {
    m_heldBack.clear();
    m_samples.push_back(rate);
    changed = true;
  } else if (m_heldBack.size() >= 4) {
    // The held rates go in before the new one, oldest first, so the new level becomes the rate
    // later frames are compared with.
    m_samples.insert(m_samples.end(), m_heldBack.begin(), m_heldBack.end());
    m_heldBack.clear();
    m_samples.push_back(rate);
    changed = true;
  } else {
    m_heldBack.push_back(rate);
  }
  while (static_cast<int32_t>(m_samples.size()) > m_windowSize) m_samples.erase(m_samples.begin());
  if (changed && !m_samples.empty()) {
    float sum = 0.0f;
    for (int32_t s : m_samples) sum += static_cast<float>(s);
    m_average = static_cast<int32_t>(sum / static_cast<float>(m_samples.size()));
  }
}

void CAverageFPS::SetDefaultFPS(int32_t fps) { m_target = fps < 1 ? 1 : fps; }

float CAverageFPS::GetDeltaAverageFromDefault() const {
  if (m_target <= 0) return 1.0f;
  const int32_t average = GetAverageFPS();
  if (average <= 0) return 1e-11f;
  return static_cast<float>(average) / static_cast<float>(m_target);
}

CAverageFPS* CGlobalAverageFPSGetInstance() { return GetOrCreateGlobal(g_averageFps); }

bool GlobalAverageFPSExists() { return g_averageFps != nullptr; }

void GlobalAverageFPSDestroy() { DestroyGlobal(g_averageFps); }

}  // namespace zelcore
