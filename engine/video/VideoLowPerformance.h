// The video low-performance state: one process-wide flag, read by whichever thread decodes.
// It turns on when the average frame rate falls below 20 and off again above 50; while it is
// on, decoding converts 2 pictures of every 5 and the decoding worker is not started.
#pragma once

namespace zelvideo {

// Reads the average frame rate (when that service exists; it is never made here).
void UpdateStateLowPerformance();
void ClearStateLowPerformance();
bool IsActiveStateLowPerformance();

}  // namespace zelvideo
