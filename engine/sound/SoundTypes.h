// Shared sound types: the states a sound or channel reports, and the priority rule.
#pragma once

#include <cstdint>

namespace zelsound {

enum ESource_State : int32_t {
  SOURCE_PLAYING = 0,
  SOURCE_PAUSED = 1,
  SOURCE_STOPPED = 2,
  SOURCE_INITIAL = 3,      // bound to a channel that was never started
  SOURCE_ERROR = 4,        // no channel held, or the channel failed to answer
  SOURCE_NOT_INIT = 5,     // the sound is not loaded
  SOURCE_FADING_OUT = 6,   // playing while a stop fade runs (only CSound::IsState)
};

// A priority of 100 or more plays on while the system is frozen and ranks as priority - 100
// when channels are compared; a smaller number is more important.
const int32_t kFrozenPriority = 100;
inline int32_t RankOfPriority(int32_t priority) {
  return priority >= kFrozenPriority ? priority - kFrozenPriority : priority;
}

}  // namespace zelsound
