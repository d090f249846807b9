/*
 * Adds a constant gravity to a particle's speed for the time it spends inside the modifier's age
 * window.
 */
#include "particles/LinearGravityModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CLinearGravityModifier::CLinearGravityModifier() : CModifier(MODIFIER_LINEAR_GRAVITY) {}

void CLinearGravityModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadVector(element, "Gravity", m_gravity);
}

void CLinearGravityModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // step now holds only the time inside the window: if that opens at age 1, a particle aged 0.95
  // with dt 0.1 is accelerated for 0.05.
  particle->speed.x += m_gravity.x * step;
  particle->speed.z += m_gravity.z * step;
}

CModifier* CLinearGravityModifier::Clone() {
  auto* copy = new CLinearGravityModifier();
  CloneBaseSettings(copy);
  copy->m_gravity = m_gravity;
  return copy;
}

}  // namespace ParticleEngine
