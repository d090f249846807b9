/*
 * Scales a particle in X and Z by one factor worked out from three loaded values and the
 * particle's place in the time window.
 */
#include "particles/ScaleInterpolatorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleInterpolatorModifier::CScaleInterpolatorModifier() : CModifier(MODIFIER_SCALE_INTERPOLATOR) {}

void CScaleInterpolatorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "InitialScale", m_initial);
  ReadValue(element, "MiddleScale", m_middle);
  ReadValue(element, "MiddlePosition", m_middlePosition);
  ReadValue(element, "FinalScale", m_final);
}

void CScaleInterpolatorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // Local time and window go in unreduced; no ratio is worked out here.
  const float f = InterpolateThreePoints(m_initial, m_middle, m_final, m_middlePosition, t, window);
  // The factor multiplies the scale already there, so a factor of 0.5 takes an X of 2 to 1, and Y
  // stays as it was.
  particle->scale.x *= f;
  particle->scale.z *= f;
}

CModifier* CScaleInterpolatorModifier::Clone() {
  auto* copy = new CScaleInterpolatorModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_middle = m_middle;
  copy->m_middlePosition = m_middlePosition;
  copy->m_final = m_final;
  return copy;
}

}  // namespace ParticleEngine
