/*
 * Spins a particle by adding to its rotation on each step that falls in the time window.
 */
#include "particles/RotationModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CRotationModifier::CRotationModifier() : CModifier(MODIFIER_ROTATION) {}

void CRotationModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "RotationRate", m_rate);
}

void CRotationModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // At the default rate a step of 0.02 adds 0.02 radians. The sum is not wrapped at a full turn
  // here.
  particle->rotation += m_rate * step;
}

CModifier* CRotationModifier::Clone() {
  auto* copy = new CRotationModifier();
  CloneBaseSettings(copy);
  copy->m_rate = m_rate;
  return copy;
}

}  // namespace ParticleEngine
