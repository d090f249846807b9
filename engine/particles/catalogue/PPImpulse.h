// An impulse of the catalogue particle system: a velocity-like vector drawn per instance from a
// direction, a magnitude and an angle about the vertical axis. CPPDeltaPos (its own file) is
// the start offset built the same way. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Vec3.h"
#include "particles/catalogue/PPValue.h"
#include "particles/catalogue/PPVec3.h"

namespace zelgame {

class CPPImpulse {
 public:
  typedef zelmath::Vec3<float> Vec3;

  virtual ~CPPImpulse() = default;

  virtual bool Varies() const { return m_direction.Varies() || m_magnitude.Varies() || m_angle.Varies(); }
  virtual void Resize(size_t count);
  virtual void Calculate(int i);
  // (0, 0, 0) without slots or for an invalid slot of a varying impulse.
  virtual Vec3 Get(int i) const;
  virtual void Reset(int i);
  virtual void Release();
  virtual void Restart(int i);

  CPPVec3& Direction() { return m_direction; }
  CPPValue<float>& Magnitude() { return m_magnitude; }
  CPPValue<float>& Angle() { return m_angle; }

 protected:
  int Slot(int i) const;
  // direction * magnitude, turned about the vertical axis by the angle; stored in slot i.
  void Store(int i, const Vec3& direction);

  std::vector<Vec3> m_results;
  CPPVec3 m_direction;
  CPPValue<float> m_magnitude;
  CPPValue<float> m_angle;
};

}  // namespace zelgame
