/*
 * Sets a particle's angle from how far it has come through the modifier's time window, using two
 * end values read from XML.
 */
#include "particles/RotationRateModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CRotationRateModifier::CRotationRateModifier() : CModifier(MODIFIER_ROTATION_RATE) {}

void CRotationRateModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "InitialRate", m_initial);
  ReadValue(element, "FinalRate", m_final);
}

void CRotationRateModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  // The angle is assigned, not added, so the value found here is lost; from 0 to 1 at ratio 0.25
  // it becomes 0.25.
  particle->rotation = m_initial + (m_final - m_initial) * r;
}

CModifier* CRotationRateModifier::Clone() {
  auto* copy = new CRotationRateModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_final = m_final;
  return copy;
}

}  // namespace ParticleEngine
