// A track of the catalogue particle system: a sequence of keys, each a value of the kit, that an
// owner's timeline steps through; per instance it holds the span [t0, t1] between the value
// reached last (y0) and the value it moves toward (y1), and interpolates across the span when
// the key asks for it. T is the key's value type, V what it evaluates to. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace zelgame {

template <class T, class V>
class CPPMoveSystemValue {
 public:
  struct SKey {
    T value;
    int start = 0;
    int inter = 0;
  };
  struct SInstance {
    float t0 = 0;
    float t1 = 0;
    V y0{};
    V y1{};
    int k = -1;
    int inter = 0;  // the flag of key k, kept here so that Evaluate need not read the key
  };

  virtual ~CPPMoveSystemValue() = default;

  void AddKey(const T& value, int start, int inter) {
    SKey key;
    key.value = value;
    key.start = start;
    key.inter = inter;
    m_keys.push_back(key);
  }
  void SetStart(const T& value) {
    m_start = value;
    m_hasStart = 1;
  }
  int HasStart() const { return m_hasStart; }
  // False when Evaluate can give no value for any instance: no keys and no start value.
  bool CanGive() const { return !m_keys.empty() || m_hasStart; }
  size_t KeyCount() const { return m_keys.size(); }
  std::vector<SKey>& Keys() { return m_keys; }
  const std::vector<SKey>& Keys() const { return m_keys; }
  T& StartValue() { return m_start; }
  const T& StartValue() const { return m_start; }
  const SInstance* Instance(int i) const { return Valid(i) ? &m_instances[i] : nullptr; }

  void Resize(size_t count) {
    m_instances.resize(count);
    m_count = m_instances.size();
    for (SKey& key : m_keys) key.value.Resize(count);
    m_start.Resize(count);
  }
  void Reset(int i) {
    if (!Valid(i)) return;
    m_instances[i] = SInstance();
    for (SKey& key : m_keys) key.value.Reset(i);
    m_start.Reset(i);
  }
  void Release() {
    m_keys.clear();
    m_instances.clear();
    m_count = 0;
    m_start = T();
    m_hasStart = 0;
  }

  void Start(int i) {
    if (!Valid(i)) return;
    SInstance& in = m_instances[i];
    in.t0 = 0;
    in.k = -1;
    if (m_hasStart) {
      in.y0 = Draw(m_start, i);
      in.k = 0;
    } else if (!m_keys.empty() && m_keys[0].start) {
      in.y0 = Draw(m_keys[0].value, i);
      in.k = 0;
    }
    if (!m_keys.empty()) {
      in.y1 = Draw(m_keys[0].value, i);
      in.t1 = 0;
    }
    in.inter = in.k >= 0 && !m_keys.empty() ? m_keys[in.k].inter : 0;
  }
  // Moves instance i on to the next key, to be reached at time t.
  void Advance(int i, float t) {
    if (!Valid(i) || m_keys.empty()) return;
    SInstance& in = m_instances[i];
    if (in.k == -1) in.k = 0;
    in.k = in.k + 1 >= static_cast<int>(m_keys.size()) ? 0 : in.k + 1;
    in.y0 = in.y1;
    in.y1 = Draw(m_keys[in.k].value, i);
    in.t0 = in.t1;
    in.t1 = t;
    in.inter = m_keys[in.k].inter;
  }
  void SetEndTime(int i, float t) {
    if (Valid(i)) m_instances[i].t1 = t;
  }
  // The value at the owner's time x; false when the track has none for instance i.
  bool Evaluate(int i, float x, V& out) const {
    if (!Valid(i)) return false;
    const SInstance& in = m_instances[i];
    if (m_keys.empty()) {
      if (!m_hasStart) return false;
      out = in.y0;
      return true;
    }
    if (in.k < 0) return false;
    if (x <= in.t0) {
      out = in.y0;
    } else if (x >= in.t1) {
      out = in.y1;
    } else if (!in.inter) {
      out = in.y0;
    } else if (in.t1 - in.t0 <= 0) {
      out = in.y1;
    } else {
      // std::min keeps a NaN as the test d > 1 would, without a branch on the division.
      const float d = std::min((in.t1 - x) / (in.t1 - in.t0), 1.0f);
      out = Mix(in.y0, in.y1, d);
    }
    return true;
  }

 protected:
  // Against a kept count: the per-frame queries then need no division for the array's size.
  bool Valid(int i) const { return i >= 0 && static_cast<size_t>(i) < m_count; }
  static V Draw(T& value, int i) {
    value.Restart(i);
    value.Generate(i);
    return value.Current(i);
  }
  static V Mix(const V& y0, const V& y1, float d) {
    if constexpr (std::is_integral<V>::value) {
      return static_cast<V>((1 - d) * static_cast<float>(y1) + d * static_cast<float>(y0));
    } else {
      return y1 * (1 - d) + y0 * d;
    }
  }

  std::vector<SKey> m_keys;
  std::vector<SInstance> m_instances;
  size_t m_count = 0;  // m_instances.size()
  int m_hasStart = 0;
  T m_start{};
};

}  // namespace zelgame
