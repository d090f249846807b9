/*
 * Scales the normal and overlay opacity of one particle by a factor that runs through three values
 * over the modifier's time window. LoadContent fills the settings, Process applies them on each
 * call, and Clone hands out an independent modifier with the same settings. The two opacities have
 * separate values and middle positions but share one time and window.
 */
#include "particles/OpacityInterpolatorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

COpacityInterpolatorModifier::COpacityInterpolatorModifier() : CModifier(MODIFIER_OPACITY_INTERPOLATOR) {}

void COpacityInterpolatorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadUnitValue(element, "InitialOpacity", m_initial);
  ReadUnitValue(element, "MiddleOpacity", m_middle);
  ReadUnitValue(element, "MiddlePosition", m_middlePosition);
  ReadUnitValue(element, "FinalOpacity", m_final);
  ReadUnitValue(element, "InitialOpacityOverlay", m_initialOverlay);
  ReadUnitValue(element, "MiddleOpacityOverlay", m_middleOverlay);
  ReadUnitValue(element, "MiddlePositionOverlay", m_middlePositionOverlay);
  ReadUnitValue(element, "FinalOpacityOverlay", m_finalOverlay);
}

void COpacityInterpolatorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  // CorrectTime fills t and window, which both blocks below read, so it has to run first; when it
  // returns false the particle stays untouched.
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // Three zeros mean "not set" and not "invisible": the opacity keeps its value. With 0, 0.5, 0
  // the block does run.
  if (m_initial != 0.0f || m_middle != 0.0f || m_final != 0.0f)
    particle->opacity *= InterpolateThreePoints(m_initial, m_middle, m_final, m_middlePosition, t, window);
  if (m_initialOverlay != 0.0f || m_middleOverlay != 0.0f || m_finalOverlay != 0.0f)
    particle->overlayOpacity *=
        InterpolateThreePoints(m_initialOverlay, m_middleOverlay, m_finalOverlay, m_middlePositionOverlay, t, window);
}

// The caller owns the copy. A setting added to the class has to be copied here too, or clones fall
// back to its default.
CModifier* COpacityInterpolatorModifier::Clone() {
  auto* copy = new COpacityInterpolatorModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_middle = m_middle;
  copy->m_middlePosition = m_middlePosition;
  copy->m_final = m_final;
  copy->m_initialOverlay = m_initialOverlay;
  copy->m_middleOverlay = m_middleOverlay;
  copy->m_middlePositionOverlay = m_middlePositionOverlay;
  copy->m_finalOverlay = m_finalOverlay;
  return copy;
}

}  // namespace ParticleEngine
