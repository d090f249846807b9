/*
 * Adds a constant push to a particle's X and Z speed while it is inside a rectangle. The bounds
 * are worked out from the centre and size on every call, so a changed setting takes effect at the
 * next Process.
 */
#include "particles/RectangleForceModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CRectangleForceModifier::CRectangleForceModifier() : CModifier(MODIFIER_RECTANGLE_FORCE) {}

void CRectangleForceModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadVector(element, "Position", m_position);
  ReadVector(element, "Force", m_force);
  ReadValue(element, "Width", m_width);
  ReadValue(element, "Height", m_height);
  ReadValue(element, "Strength", m_strength);
}

void CRectangleForceModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float x = particle->position.x, z = particle->position.z;
  // A particle exactly on an edge is not pushed. With the defaults the rectangle spans X 0 to 20
  // and Z 5 to 15; a zero or negative width or height lets no particle in.
  if (!(Left() < x && x < Right() && Top() < z && z < Bottom())) return;
  particle->speed.x += m_force.x * m_strength * step;
  particle->speed.z += m_force.z * m_strength * step;
}

// The bounds are derived, so only the settings behind them are copied; a setting added to
// LoadContent needs a line here too.
CModifier* CRectangleForceModifier::Clone() {
  auto* copy = new CRectangleForceModifier();
  CloneBaseSettings(copy);
  copy->m_position = m_position;
  copy->m_force = m_force;
  copy->m_width = m_width;
  copy->m_height = m_height;
  copy->m_strength = m_strength;
  return copy;
}

float CRectangleForceModifier::Left() const { return m_position.x - m_width / 2.0f; }

float CRectangleForceModifier::Right() const { return m_position.x + m_width / 2.0f; }

float CRectangleForceModifier::Top() const { return m_position.z - m_height / 2.0f; }

float CRectangleForceModifier::Bottom() const { return m_position.z + m_height / 2.0f; }

}  // namespace ParticleEngine
