/*
 * Draws a bonus good at its bobbing place and moves its base position along the flight.
 */
#include "windows/FoundGood.h"

#include <cmath>

#include "scene/StaticObject3D.h"

namespace Interface {

namespace {
const float kPi = 3.14159265358979f;
}

void CFoundGood::SetPosition3D(const Vec3& position) { m_basePos = position; }

HRESULT CFoundGood::Render() {
  drawnPosition = m_basePos + GetCurrentOffset();
  if (!icon) return 0;
  icon->SetPosition3D(drawnPosition);
  icon->SetAlpha(1.0f - progress);
  icon->Render();
  return 0;
}

void CFoundGood::UpdateFlight(float dt) {
  progress += dt * 3.0f;
  if (progress >= 1.0f) {
    m_basePos = flightTarget;
    return;
  }
  m_basePos = flightStart + (flightTarget - flightStart) * progress;
  // Zero at both ends; with a start X of -100 the good is pushed a further 200 towards negative X
  // halfway.
  m_basePos.x += 2.0f * flightStart.x * std::sin(kPi * progress);
}

}  // namespace Interface
