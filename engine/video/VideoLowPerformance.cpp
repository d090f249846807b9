/*
 * Keeps the low-performance flag with a gap between its two limits: 18 frames a second turn it on,
 * 35 leave it as it is and 51 turn it off, so a rate wavering around one limit doesn't keep
 * switching it.
 */
#include "video/VideoLowPerformance.h"

#include <atomic>

#include "core/AverageFPS.h"

namespace zelvideo {

namespace {
std::atomic<bool> g_lowPerformance{false};
}  // namespace

void UpdateStateLowPerformance() {
  if (!zelcore::GlobalAverageFPSExists()) return;
  const int fps = zelcore::CGlobalAverageFPSGetInstance()->GetAverageFPS();
  if (!g_lowPerformance.load()) {
    if (fps < 20) g_lowPerformance.store(true);
  } else if (fps > 50) {
    g_lowPerformance.store(false);
  }
}

void ClearStateLowPerformance() { g_lowPerformance.store(false); }

bool IsActiveStateLowPerformance() { return g_lowPerformance.load(); }

}  // namespace zelvideo
