/*
 * Steps a cursor per instance through timed frames. Start puts it on frame 0, Push hands it time,
 * and Advance calls EndFrame when that time reaches the frame's end. EndFrame reports the ended
 * frame's flags and enters the next frame.
 */
#include "particles/catalogue/PPMoveSystemTime.h"

namespace zelgame {

void CPPMoveSystemTime::AddKey(const CPPValue<float>& duration, uint32_t flags) {
  SKey key;
  key.duration = duration;
  key.flags = flags;
  m_keys.push_back(key);
  m_keyCount = static_cast<int>(m_keys.size());
}

void CPPMoveSystemTime::Resize(size_t count) {
  m_cursors.resize(count);
  m_count = m_cursors.size();
  for (SKey& key : m_keys) key.duration.Resize(count);
}

void CPPMoveSystemTime::Reset(int i) {
  if (!Valid(i)) return;
  m_cursors[i] = SCursor();
  for (SKey& key : m_keys) key.duration.Reset(i);
}

void CPPMoveSystemTime::Release() {
  m_keys.clear();
  m_keyCount = 0;
  m_cursors.clear();
  m_count = 0;
  m_loopCount = 0;
}

void CPPMoveSystemTime::Start(int i) {
  if (!Valid(i)) return;
  // Every frame gets a duration now, because NextChangeTime adds up frames the cursor has not
  // entered yet.
  for (SKey& key : m_keys) {
    key.duration.Restart(i);
    key.duration.Generate(i);
  }
  SCursor& c = m_cursors[i];
  c = SCursor();
  c.loopsLeft = m_loopCount;
  if (m_keys.empty()) return;
  c.end = m_keys[0].duration.Current(i);
  m_keys[0].duration.Generate(i);
  c.flags = m_keys[0].flags;
  c.key = 0;
}

void CPPMoveSystemTime::Push(int i, float dt) {
  // Also true without keys, so the cursor is touched only inside a running timeline.
  if (Passed(i)) return;
  SCursor& c = m_cursors[i];
  c.pending = dt;
  c.pushed = dt;
  c.steps = 0;
  c.target = c.time + dt;
}

int CPPMoveSystemTime::EndFrame(int i, uint32_t& flags, float& consumed) {
  SCursor& c = m_cursors[i];
  const int count = static_cast<int>(m_keys.size());
  if (!m_bound.Take(c.steps)) {
    c.pending = 0;
    consumed = 0;
    return 0;
  }
  // The frame ends within what is pending: the rest is carried into the next frame.
  SKey& ending = m_keys[c.key];
  // Redrawn for its next pass; when a single frame loops, the addition to c.end below already uses
  // the new length.
  ending.duration.Restart(i);
  ending.duration.Generate(i);
  c.pending -= c.end - c.time;
  if (c.pending < 0) c.pending = 0;
  // Counted from the push, not from the last frame end: with 1.0 pushed at time 0 and ends at 0.4
  // and 0.7, it gives 0.4, then 0.7.
  consumed = c.pushed - c.pending;
  c.time = c.end;
  flags = c.flags;
  ++c.key;
  if (c.key >= count) {
    // The key stays at count, so this end is still reported and the next Advance answers -2.
    if (c.loopsLeft == 0) return 1;
    c.key = 0;
    // A count of -1 is never lowered, so it loops endlessly.
    if (c.loopsLeft > 0) --c.loopsLeft;
    // A whole pass that took no time would come round again without end: what is pending is
    // dropped, so the owner's loop ends with this frame.
    if (c.time <= c.loopBegin) c.pending = 0;
    c.loopBegin = c.time;
  }
  c.start = c.end;
  c.end += m_keys[c.key].duration.Current(i);
  c.flags = m_keys[c.key].flags;
  return 1;
}

bool CPPMoveSystemTime::NextChangeTime(int i, uint32_t bit, float& out) const {
  if (Passed(i)) return false;
  const SCursor& c = m_cursors[i];
  const int count = static_cast<int>(m_keys.size());
  float sum = c.end;
  // With durations 1, 2 and 3, the cursor in frame 0 since time 0 and the bit only in frame 2, the
  // sum runs 1, 3, 6 and the answer is 6.
  if (m_keys[c.key].flags & bit) {
    out = sum;
    return true;
  }
  int j = c.key;
  for (;;) {
    ++j;
    if (j >= count) {
      if (m_loopCount == 0) return false;
      j = 0;
    }
    if (j == c.key) break;
    sum += m_keys[j].duration.Current(i);
    if (m_keys[j].flags & bit) break;
  }
  out = sum;
  return true;
}

}  // namespace zelgame
