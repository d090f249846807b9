/*
 * Scales a particle in X and in Z by two separate factors, each read off its own curve at the same
 * place in the time window.
 */
#include "particles/ScaleSeparateSplineModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleSeparateSplineModifier::CScaleSeparateSplineModifier() : CModifier(MODIFIER_SCALE_SEPARATE_SPLINE) {}

void CScaleSeparateSplineModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  LoadPointLists(element, "SplinesSeparateScale", m_splines);
}

void CScaleSeparateSplineModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  // Both indexes below need their curve to exist; with another number of curves the scale stays
  // unchanged.
  if (m_splines.size() != 2) return;
  particle->scale.x *= CurveValue(m_splines[0], r, 1.0f);
  // X 3 and Z 3 with factors 0.2 and 0.4 become 0.6 and 1.2.
  particle->scale.z *= CurveValue(m_splines[1], r, 1.0f);
}

CModifier* CScaleSeparateSplineModifier::Clone() {
  auto* copy = new CScaleSeparateSplineModifier();
  CloneBaseSettings(copy);
  copy->m_splines = m_splines;
  return copy;
}

}  // namespace ParticleEngine
