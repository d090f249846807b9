// The emitter's generator track: which generator of a state bursts at each frame that names
// one. Its instances are read by the emitter state, not evaluated. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace zelgame {

class CPPMoveSystemAdd {
 public:
  struct SKey {
    int generator = 0;
    int start = 0;
  };
  struct SInstance {
    float t0 = 0;
    float t1 = 0;
    int previous = -1;
    int current = -1;
    int k = -1;
  };

  void AddKey(int generator, int start) { m_keys.push_back(SKey{generator, start}); }
  void SetStart(int generator) {
    m_start = generator;
    m_hasStart = 1;
  }
  size_t KeyCount() const { return m_keys.size(); }
  const std::vector<SKey>& Keys() const { return m_keys; }
  int HasStart() const { return m_hasStart; }
  int StartValue() const { return m_start; }

  void Resize(size_t count) { m_instances.resize(count); }
  void Reset(int i) {
    if (Valid(i)) m_instances[i] = SInstance();
  }
  void Release() {
    m_keys.clear();
    m_instances.clear();
    m_hasStart = 0;
    m_start = 0;
  }
  void Start(int i) {
    if (!Valid(i)) return;
    SInstance& in = m_instances[i];
    in.k = -1;
    in.t0 = in.t1 = 0;
    in.previous = in.current = m_keys.empty() ? -1 : m_keys[0].generator;
    if (m_hasStart) {
      in.previous = m_start;
      in.k = 0;
    } else if (!m_keys.empty() && m_keys[0].start) {
      in.k = 0;
    }
  }
  void Advance(int i, float t) {
    if (!Valid(i) || m_keys.empty()) return;
    SInstance& in = m_instances[i];
    in.k = in.k + 1 >= static_cast<int>(m_keys.size()) ? 0 : in.k + 1;
    in.previous = in.current;
    in.current = m_keys[in.k].generator;
    in.t0 = in.t1;
    in.t1 = t;
  }
  void SetEndTime(int i, float t) {
    if (Valid(i)) m_instances[i].t1 = t;
  }
  // Whether instance i has reached a key (started on a start-flagged key or advanced since).
  bool Active(int i) const { return Valid(i) && m_instances[i].k >= 0; }
  // The generator instance i bursts with: -1 when the track has no keys or is inactive.
  int Current(int i) const {
    if (m_keys.empty() || !Valid(i) || m_instances[i].k < 0) return -1;
    return m_instances[i].current;
  }

 private:
  bool Valid(int i) const { return i >= 0 && static_cast<size_t>(i) < m_instances.size(); }

  std::vector<SKey> m_keys;
  std::vector<SInstance> m_instances;
  int m_hasStart = 0;
  int m_start = 0;
};

}  // namespace zelgame
