// A timeline whose keys carry their own value (the particles' frame-index timeline, and float
// timelines of the game's effect objects): per instance a cursor runs through the keys and the
// current value moves from the last key's value toward the next one's. Header code so that
// users instantiate it for their own value types (CPPValue<float>, CPPPosArray, ...).
// Main thread only.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "particles/catalogue/PPValue.h"

namespace zelgame {

template <class T, class V>
class CPPMoveSystemTimeOld {
 public:
  struct SKey {
    CPPValue<float> duration;
    T value;
    int inter = 0;
    int skipFirst = 0;
  };
  struct SCursor {
    float time = 0;
    float start = 0;
    float end = 0;
    float pending = 0;
    float target = 0;
    float loopBegin = 0;
    V y0{};
    V y1{};
    int key = 0;
    int loopsLeft = 0;
  };

  virtual ~CPPMoveSystemTimeOld() = default;

  void AddKey(const CPPValue<float>& duration, const T& value, int inter, int skipFirst) {
    SKey key;
    key.duration = duration;
    key.value = value;
    key.inter = inter;
    key.skipFirst = skipFirst;
    m_keys.push_back(key);
  }
  size_t KeyCount() const { return m_keys.size(); }
  std::vector<SKey>& Keys() { return m_keys; }
  void SetLoopCount(int count) { m_loopCount = count; }
  int LoopCount() const { return m_loopCount; }
  const SCursor* Cursor(int i) const { return Valid(i) ? &m_cursors[i] : nullptr; }

  // New cursors take the timeline's loop count, so one that is pushed without a start loops as
  // the timeline says.
  void Resize(size_t count) {
    const size_t before = m_cursors.size();
    m_cursors.resize(count);
    m_count = m_cursors.size();
    for (size_t i = before; i < count; ++i) m_cursors[i].loopsLeft = m_loopCount;
    for (SKey& key : m_keys) {
      key.duration.Resize(count);
      key.value.Resize(count);
    }
  }
  void Reset(int i) {
    if (!Valid(i)) return;
    m_cursors[i] = SCursor();
    for (SKey& key : m_keys) {
      key.duration.Reset(i);
      key.value.Reset(i);
    }
  }
  void Release() {
    m_keys.clear();
    m_cursors.clear();
    m_count = 0;
    m_loopCount = 0;
  }

  void Start(int i) {
    if (!Valid(i) || m_keys.empty()) return;
    SCursor& c = m_cursors[i];
    c = SCursor();
    c.loopsLeft = m_loopCount;
    SKey& first = m_keys[0];
    const float duration = Draw(first.duration, i);
    c.end = first.skipFirst ? 0 : duration;
    if (c.end != 0) {
      c.y0 = c.y1 = Draw(first.value, i);
      c.key = 0;
    } else if (m_keys.size() < 2) {
      c.y1 = Draw(first.value, i);
      c.y0 = V();
      c.end = duration;
      c.key = 0;
    } else {
      c.y0 = Draw(first.value, i);
      c.end = Draw(m_keys[1].duration, i);
      c.y1 = Draw(m_keys[1].value, i);
      c.key = 1;
    }
  }
  void Push(int i, float dt) {
    if (Passed(i)) return;
    SCursor& c = m_cursors[i];
    c.pending = dt;
    c.target = c.time + dt;
  }
  void Set(int i, float time) {
    if (Passed(i)) return;
    SCursor& c = m_cursors[i];
    c.target = time;
    c.pending = time - c.time;
    if (c.pending < 0) c.pending = 0;
  }
  // 1 when a key was crossed, 0 when not; -1 without keys, for an invalid i, or when the
  // timeline ends in this call; -2 once it had ended.
  int Advance(int i) {
    if (m_keys.empty() || !Valid(i)) return -1;
    SCursor& c = m_cursors[i];
    if (c.key >= static_cast<int>(m_keys.size())) return -2;
    if (c.pending <= 0) return 0;
    return AdvanceKeys(c, i);
  }
  V Current(int i) const {
    if (m_keys.empty() || !Valid(i)) return V();
    const SCursor& c = m_cursors[i];
    if (c.key >= static_cast<int>(m_keys.size())) return c.y1;
    if (!m_keys[c.key].inter) return c.y0;
    float w = 1;
    if (c.end - c.start > 0) {
      w = (c.time - c.start) / (c.end - c.start);
      if (w < 0) w = 0;
      if (w > 1) w = 1;
    }
    if constexpr (std::is_integral<V>::value) {
      return static_cast<V>((1 - w) * static_cast<float>(c.y0) + w * static_cast<float>(c.y1));
    } else {
      return c.y0 * (1 - w) + c.y1 * w;
    }
  }
  // A timeline without keys is passed whatever its cursors hold (they are not read then).
  bool Passed(int i) const {
    return m_keys.empty() || !Valid(i) || m_cursors[i].key >= static_cast<int>(m_keys.size());
  }

 private:
  // Advance once some time is pending inside the timeline: the keys crossed.
  int AdvanceKeys(SCursor& c, int i) {
    const int count = static_cast<int>(m_keys.size());
    int crossed = 0;
    int wraps = 0;
    while (c.pending > 0) {
      if (c.time + c.pending < c.end) {
        c.time += c.pending;
        c.pending = 0;
        break;
      }
      c.pending -= c.end - c.time;
      c.time = c.end;
      crossed = 1;
      ++c.key;
      if (c.key >= 3) wraps = 0;
      if (c.key >= count) {
        if (c.loopsLeft == 0) return -1;
        c.key = 0;
        if (c.loopsLeft > 0) --c.loopsLeft;
        ++wraps;
        // Passes that take no time would loop without end: more than ten wraps in one call,
        // or a whole pass of no time, end the call.
        if (wraps > 10 || c.time <= c.loopBegin) c.pending = 0;
        c.loopBegin = c.time;
      }
      SKey& next = m_keys[c.key];
      const float duration = Draw(next.duration, i);
      c.start = c.end;
      c.end += duration;
      c.y0 = c.y1;
      c.y1 = Draw(next.value, i);
    }
    return crossed;
  }
  // Against a kept count: the per-frame steps then need no division for the array's size.
  bool Valid(int i) const { return i >= 0 && static_cast<size_t>(i) < m_count; }
  template <class W>
  static auto Draw(W& value, int i) {
    value.Restart(i);
    value.Generate(i);
    return value.Current(i);
  }

  std::vector<SKey> m_keys;
  std::vector<SCursor> m_cursors;
  size_t m_count = 0;  // m_cursors.size()
  int m_loopCount = 0;
};

}  // namespace zelgame
