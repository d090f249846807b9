/*
 * Drives a particle's colour over its age window: loading fills the curve list, and each frame
 * CorrectTime gives the age within the window, which becomes the ratio at which the three curves
 * are looked up.
 */
#include "particles/ColorSplineModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CColorSplineModifier::CColorSplineModifier() : CModifier(MODIFIER_COLOR_SPLINE) {}

void CColorSplineModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  // The list is emptied first, so an element without "SplinesColor" drops the default curves and
  // Process then leaves the colour alone.
  LoadPointLists(element, "SplinesColor", m_splines);
}

void CColorSplineModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  if (m_splines.size() != 3) return;
  particle->red = CurveValue(m_splines[0], r, 0.0f);
  particle->green = CurveValue(m_splines[1], r, 0.0f);
  particle->blue = CurveValue(m_splines[2], r, 0.0f);
}

CModifier* CColorSplineModifier::Clone() {
  auto* copy = new CColorSplineModifier();
  CloneBaseSettings(copy);
  copy->m_splines = m_splines;
  return copy;
}

}  // namespace ParticleEngine
