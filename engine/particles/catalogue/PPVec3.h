// A vector value of the catalogue particle system (emitter position, force, the direction of
// impulses): a fixed point, a point drawn on a segment, or a point stepped along a segment or a
// direction. Per-instance slots as CPPValue's. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Vec3.h"
#include "particles/catalogue/PPValue.h"

namespace zelgame {

class CPPVec3 : public CPPValueSlots<CPPVec3, zelmath::Vec3<float>, float> {
 public:
  typedef zelmath::Vec3<float> Vec3;

  bool Varies() const { return m_dt != 0 || m_hasEnd != 0; }

  // `end` is an end point when hasEnd is set, else the stepping direction.
  void Set(const Vec3& begin, const Vec3& end, float step, int hasEnd, int dtzero) {
    m_begin = begin;
    m_end = end;
    m_dt = step;
    m_hasEnd = hasEnd;
    m_dtzero = dtzero;
  }
  const Vec3& Begin() const { return m_begin; }
  const Vec3& Rest() const { return m_begin; }
  const Vec3& End() const { return m_end; }
  float Step() const { return m_dt; }
  int HasEnd() const { return m_hasEnd; }
  int DtZero() const { return m_dtzero; }

 private:
  friend class CPPValueSlots<CPPVec3, Vec3, float>;

  Vec3 Next(float& u) const {
    if (m_dt == 0) return m_begin + (m_end - m_begin) * PPRandom();
    if (m_hasEnd) {
      const Vec3 value = m_begin * (1 - u) + m_end * u;
      u += m_dt;
      if (u > 1) u = 0;
      return value;
    }
    const Vec3 value = m_begin + m_end * u;
    u += m_dt;
    return value;
  }

  Vec3 m_begin{0, 0, 0};
  Vec3 m_end{0, 0, 0};
  float m_dt = 0;
  int m_hasEnd = 0;
  int m_dtzero = 1;
};

}  // namespace zelgame
