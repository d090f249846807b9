/*
 * Scales a particle in X and Z by a factor that changes evenly between two loaded values as the
 * time window passes.
 */
#include "particles/ScaleModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleModifier::CScaleModifier() : CModifier(MODIFIER_SCALE) {}

void CScaleModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "InitialScale", m_initial);
  ReadValue(element, "UltimateScale", m_ultimate);
}

void CScaleModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  // With the defaults 1 and 0, a ratio of 0.25 gives 0.75, which takes an X scale of 2 to 1.5; Y
  // is left alone.
  const float f = m_initial + (m_ultimate - m_initial) * r;
  particle->scale.x *= f;
  particle->scale.z *= f;
}

CModifier* CScaleModifier::Clone() {
  auto* copy = new CScaleModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_ultimate = m_ultimate;
  return copy;
}

}  // namespace ParticleEngine
