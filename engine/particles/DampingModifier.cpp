/*
 * Changes a particle's X and Z speed in proportion to its impulse and to the part of the frame
 * that lies in the modifier's window.
 */
#include "particles/DampingModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CDampingModifier::CDampingModifier() : CModifier(MODIFIER_DAMPING) {}

void CDampingModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "DampingCoefficient", m_coefficient);
}

void CDampingModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // CorrectTime has cut step to the time inside the window; with coefficient 5, step 0.1 and
  // impulse 2 the speed falls by 1.
  particle->speed.x -= m_coefficient * step * particle->impulse.x;
  particle->speed.z -= m_coefficient * step * particle->impulse.z;
}

CModifier* CDampingModifier::Clone() {
  auto* copy = new CDampingModifier();
  CloneBaseSettings(copy);
  copy->m_coefficient = m_coefficient;
  return copy;
}

}  // namespace ParticleEngine
