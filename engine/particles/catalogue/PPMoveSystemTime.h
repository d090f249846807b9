// A timeline of key frames of the catalogue particle system: each frame lasts a (possibly
// drawn) number of seconds and names, in a flag word, the tracks that have a key in it. Per
// instance a cursor runs through the frames; its owner pushes or sets time and calls Advance
// until it stops answering 1, once per frame end reached. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TimeStepBound.h"
#include "particles/catalogue/PPValue.h"

namespace zelgame {

class CPPMoveSystemTime {
 public:
  struct SKey {
    CPPValue<float> duration;
    uint32_t flags = 0;
  };
  struct SCursor {
    float time = 0;
    float start = 0;
    float end = 0;
    float pending = 0;
    float target = 0;
    float pushed = 0;     // the time handed over by the last push or set
    float loopBegin = 0;  // when the current pass through the frames began
    int steps = 0;        // frame ends reached since the last push or set
    uint32_t flags = 0;
    int key = 0;
    int loopsLeft = 0;
  };

  void AddKey(const CPPValue<float>& duration, uint32_t flags);
  size_t KeyCount() const { return m_keys.size(); }
  const std::vector<SKey>& Keys() const { return m_keys; }
  // 0 plays once, n repeats n more times, -1 endlessly.
  void SetLoopCount(int count) { m_loopCount = count; }
  int LoopCount() const { return m_loopCount; }
  // Where the frame times come from, named by the warning of a frame too short to step.
  void SetSource(const wchar_t* file, const wchar_t* attribute) { m_bound.SetSource(file, attribute); }
  bool StepBoundReached() const { return m_bound.Reached(); }
  const SCursor* Cursor(int i) const { return Valid(i) ? &m_cursors[i] : nullptr; }

  void Resize(size_t count);
  void Reset(int i);
  void Release();

  void Start(int i);
  void Push(int i, float dt);
  void Set(int i, float time) {
    if (Passed(i)) return;
    SCursor& c = m_cursors[i];
    c.target = time;
    c.pending = time - c.time;
    if (c.pending < 0) c.pending = 0;
    c.pushed = c.pending;
    c.steps = 0;
  }
  // 1: a frame ended (its flags in `flags`, the time taken from what was pushed up to that end
  // in `consumed`); 0: the pushed time is used up inside a frame; -1: no keys or an invalid i;
  // -2: the timeline is over. More frame ends than a frame affords after one push or set
  // drop what is pending (0).
  int Advance(int i, uint32_t& flags, float& consumed) {
    if (m_keys.empty() || !Valid(i)) return -1;
    SCursor& c = m_cursors[i];
    if (c.key >= m_keyCount) return -2;
    if (c.pending <= 0) return 0;
    if (c.time + c.pending < c.end) {
      c.time += c.pending;
      c.pending = 0;
      consumed = 0;
      return 0;
    }
    return EndFrame(i, flags, consumed);
  }
  // When the next frame holding `bit` ends, from the cursor of i; false when there is none.
  bool NextChangeTime(int i, uint32_t bit, float& out) const;
  bool Passed(int i) const { return !Valid(i) || m_cursors[i].key >= m_keyCount; }

 private:
  // Advance's answer when the pending time reaches the end of the current frame.
  int EndFrame(int i, uint32_t& flags, float& consumed);
  // Against a kept count: the per-frame steps then need no division for the array's size.
  bool Valid(int i) const { return i >= 0 && static_cast<size_t>(i) < m_count; }

  std::vector<SKey> m_keys;
  std::vector<SCursor> m_cursors;
  size_t m_count = 0;  // m_cursors.size()
  int m_keyCount = 0;  // m_keys.size()
  int m_loopCount = 0;
  zelcore::CTimeStepBound m_bound;
};

}  // namespace zelgame
