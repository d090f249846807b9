/*
 * Scales a particle's two opacities by curves read from the settings and evaluated at the window
 * ratio. Every curve found is kept and cloned, but Process reads just the first list of each set.
 */
#include "particles/OpacitySplineModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

COpacitySplineModifier::COpacitySplineModifier() : CModifier(MODIFIER_OPACITY_SPLINE) {}

void COpacitySplineModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  LoadPointLists(element, "SplineOpacity", m_splines, true);
  LoadPointLists(element, "SplineOpacityOverlay", m_splinesOverlay, true);
}

void COpacitySplineModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  if (!m_splines.empty()) {
    // An empty list is tested before CurveValue is called, and it sets the opacity to 0 outright.
    // The overlay differs: there an empty list, which is also its default, changes nothing.
    if (m_splines[0].empty())
      particle->opacity = 0.0f;
    else
      particle->opacity *= CurveValue(m_splines[0], r, 1.0f);
  }
  if (!m_splinesOverlay.empty() && !m_splinesOverlay[0].empty())
    particle->overlayOpacity *= CurveValue(m_splinesOverlay[0], r, 1.0f);
}

CModifier* COpacitySplineModifier::Clone() {
  auto* copy = new COpacitySplineModifier();
  CloneBaseSettings(copy);
  copy->m_splines = m_splines;
  copy->m_splinesOverlay = m_splinesOverlay;
  return copy;
}

}  // namespace ParticleEngine
