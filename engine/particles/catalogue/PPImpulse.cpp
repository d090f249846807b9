/*
 * Builds a vector per instance from a drawn direction, magnitude and angle and stores it for later
 * reads. Resize makes the slots, Calculate fills them through Store, and Get reads them back.
 */
#include "particles/catalogue/PPImpulse.h"

#include "core/Mat4.h"
#include "scene/MatrixRoutines.h"

namespace zelgame {

void CPPImpulse::Resize(size_t count) {
  m_direction.Resize(count);
  m_magnitude.Resize(count);
  m_angle.Resize(count);
  // A fixed impulse needs one slot for all instances: a count of 8 gives 1 slot, or 8 when
  // something varies.
  const size_t slots = Varies() ? count : (count > 0 ? 1 : 0);
  m_results.resize(slots);
}

int CPPImpulse::Slot(int i) const {
  if (m_results.empty() || i < 0) return -1;
  if (!Varies()) return 0;
  return static_cast<size_t>(i) < m_results.size() ? i : -1;
}

void CPPImpulse::Store(int i, const Vec3& direction) {
  Vec3 result = direction * m_magnitude.Generate(i);
  const float angle = m_angle.Generate(i);
  if (angle != 0) {
    zelmath::Mat4<float> turn;
    zelmath::MatrixRotationY(turn, angle);
    result = turn.TransformDirection(result);
  }
  const int s = Slot(i);
  if (s >= 0) m_results[s] = result;
}

void CPPImpulse::Calculate(int i) {
  Vec3 direction = m_direction.Generate(i);
  // A varying direction gives only the heading. A fixed one keeps its length: (0, 0, 2) with
  // magnitude 3 stores (0, 0, 6).
  if (m_direction.Varies()) direction.Normalize();
  Store(i, direction);
}

CPPImpulse::Vec3 CPPImpulse::Get(int i) const {
  const int s = Slot(i);
  return s < 0 ? Vec3() : m_results[s];
}

void CPPImpulse::Reset(int i) {
  m_direction.Reset(i);
  m_magnitude.Reset(i);
  m_angle.Reset(i);
  const int s = Slot(i);
  if (s >= 0) m_results[s] = Vec3();
}

void CPPImpulse::Release() {
  m_results.clear();
  m_direction.Release();
  m_magnitude.Release();
  m_angle.Release();
}

void CPPImpulse::Restart(int i) {
  m_direction.Restart(i);
  m_magnitude.Restart(i);
  m_angle.Restart(i);
}

}  // namespace zelgame
