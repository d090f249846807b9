/*
 * Scales a particle in X and Z by a factor read off the first of its loaded curves, at the
 * particle's place in the time window.
 */
#include "particles/ScaleFullSplineModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleFullSplineModifier::CScaleFullSplineModifier() : CModifier(MODIFIER_SCALE_FULL_SPLINE) {}

void CScaleFullSplineModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  LoadPointLists(element, "ScaleFullSpline", m_splines, true);
}

void CScaleFullSplineModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  // Checked before m_splines[0] is read; without a usable curve the particle keeps its scale, Y
  // included.
  if (m_splines.empty() || m_splines[0].empty()) return;
  const float f = CurveValue(m_splines[0], r, 1.0f);
  particle->scale.x *= f;
  particle->scale.z *= f;
  // Y is set, not scaled, so its earlier value is lost.
  particle->scale.y = 0.0f;
}

CModifier* CScaleFullSplineModifier::Clone() {
  auto* copy = new CScaleFullSplineModifier();
  CloneBaseSettings(copy);
  copy->m_splines = m_splines;
  return copy;
}

}  // namespace ParticleEngine
