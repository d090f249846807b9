/*
 * Adds a constant push to a particle's X and Z speed for as long as the modifier's time window and
 * the distance test let it through.
 */
#include "particles/RadialForceModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CRadialForceModifier::CRadialForceModifier() : CModifier(MODIFIER_RADIAL_FORCE) {}

void CRadialForceModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadVector(element, "Position", m_position);
  ReadVector(element, "Force", m_force);
  ReadValue(element, "Radius", m_radius);
  ReadValue(element, "Strength", m_strength);
}

void CRadialForceModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float dx = m_position.x - particle->position.x;
  // Squares are compared, so the sign of dx does not matter and the edge is outside. With the
  // defaults, X must lie between -10 and 30.
  if (!(m_radius * m_radius > dx * dx)) return;
  particle->speed.x += m_force.x * m_strength * step;
  particle->speed.z += m_force.z * m_strength * step;
}

// Each setting read in LoadContent is copied here by hand; a new one must be added in both places.
CModifier* CRadialForceModifier::Clone() {
  auto* copy = new CRadialForceModifier();
  CloneBaseSettings(copy);
  copy->m_position = m_position;
  copy->m_force = m_force;
  copy->m_radius = m_radius;
  copy->m_strength = m_strength;
  return copy;
}

}  // namespace ParticleEngine
