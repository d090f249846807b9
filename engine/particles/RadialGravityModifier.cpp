/*
 * Accelerates a particle toward a centre with an inverse-square pull, applied only inside a ring
 * around it.
 */
#include "particles/RadialGravityModifier.h"

#include <cmath>

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CRadialGravityModifier::CRadialGravityModifier() : CModifier(MODIFIER_RADIAL_GRAVITY) {}

void CRadialGravityModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadVector(element, "Position", m_position);
  ReadValue(element, "Radius", m_radius);
  ReadValue(element, "InnerRadius", m_innerRadius);
  ReadValue(element, "Strength", m_strength);
}

void CRadialGravityModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float dx = m_position.x - particle->position.x;
  const float dz = m_position.z - particle->position.z;
  const float q = dx * dx + dz * dz;
  // Both bounds are strict, so q is above 0 here and the divisions below cannot divide by zero,
  // even with an inner radius of 0.
  if (!(m_innerRadius * m_innerRadius < q && q < m_radius * m_radius)) return;
  const float d = std::sqrt(q);
  // With the defaults and a step of 0.01, a particle 10 away gets 50 * 0.01 * 2500 / 100 = 12.5,
  // and one 20 away gets 3.125. Dividing dx and dz by d below leaves only the direction.
  const float u = m_strength * step * m_radius * m_radius / q;
  particle->speed.x += u * dx / d;
  particle->speed.z += u * dz / d;
}

CModifier* CRadialGravityModifier::Clone() {
  auto* copy = new CRadialGravityModifier();
  CloneBaseSettings(copy);
  copy->m_position = m_position;
  copy->m_radius = m_radius;
  copy->m_innerRadius = m_innerRadius;
  copy->m_strength = m_strength;
  return copy;
}

}  // namespace ParticleEngine
