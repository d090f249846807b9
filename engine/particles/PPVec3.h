// A vector value of the catalogue particle system (emitter position, force, the direction of
// impulses): a fixed point, a point drawn on a segment, or a point stepped along a segment or a
// direction. Per-instance slots as CPPValue's. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Vec3.h"
#include "particles/PPValue.h"

namespace zelgame {

class CPPVec3 {
 public:
  typedef zelmath::Vec3<float> Vec3;

  bool Varies() const { return m_dt != 0 || m_hasEnd != 0; }
  void Resize(size_t count) {
    const size_t slots = Varies() ? count : (count > 0 ? 1 : 0);
    m_values.resize(slots, m_begin);
    m_accum.resize(slots, 0.0f);
  }
  size_t Slots() const { return m_values.size(); }
  void Reset(int i) {
    const int s = Slot(i);
    if (s < 0) return;
    m_accum[s] = 0;
    m_values[s] = m_begin;
  }
  void Release() {
    m_values.clear();
    m_accum.clear();
  }
  void Restart(int i) {
    const int s = Slot(i);
    if (s >= 0 && m_dtzero) m_accum[s] = 0;
  }
  Vec3 Generate(int i) {
    const int s = Slot(i);
    Vec3 value = m_begin;
    if (s >= 0 && Varies()) {
      float& u = m_accum[s];
      if (m_dt == 0) {
        value = m_begin + (m_end - m_begin) * PPRandom();
      } else if (m_hasEnd) {
        value = m_begin * (1 - u) + m_end * u;
        u += m_dt;
        if (u > 1) u = 0;
      } else {
        value = m_begin + m_end * u;
        u += m_dt;
      }
    }
    if (s >= 0) m_values[s] = value;
    return value;
  }
  Vec3 Current(int i) const {
    const int s = Slot(i);
    return (Varies() && s >= 0) ? m_values[s] : m_begin;
  }

  // `end` is an end point when hasEnd is set, else the stepping direction.
  void Set(const Vec3& begin, const Vec3& end, float step, int hasEnd, int dtzero) {
    m_begin = begin;
    m_end = end;
    m_dt = step;
    m_hasEnd = hasEnd;
    m_dtzero = dtzero;
  }
  const Vec3& Begin() const { return m_begin; }
  const Vec3& End() const { return m_end; }
  float Step() const { return m_dt; }
  int HasEnd() const { return m_hasEnd; }
  int DtZero() const { return m_dtzero; }

 private:
  int Slot(int i) const {
    if (m_values.empty() || i < 0) return -1;
    if (!Varies()) return 0;
    return static_cast<size_t>(i) < m_values.size() ? i : -1;
  }

  std::vector<Vec3> m_values;
  std::vector<float> m_accum;
  Vec3 m_begin{0, 0, 0};
  Vec3 m_end{0, 0, 0};
  float m_dt = 0;
  int m_hasEnd = 0;
  int m_dtzero = 1;
};

}  // namespace zelgame
