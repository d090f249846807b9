/*
 * Recolours a particle from its time in the window alone: CorrectTime supplies the time and the
 * window, and each channel is then interpolated by itself between the three loaded colours. The
 * colour the particle held is overwritten, so the result of a colour modifier run earlier in the
 * step is lost.
 */
#include "particles/ColorInterpolatorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CColorInterpolatorModifier::CColorInterpolatorModifier() : CModifier(MODIFIER_COLOR_INTERPOLATOR) {}

void CColorInterpolatorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadColor(element, "InitialColor", m_initial);
  ReadColor(element, "MiddleColor", m_middle);
  ReadValue(element, "MiddlePosition", m_middlePosition);
  ReadColor(element, "FinalColor", m_final);
}

void CColorInterpolatorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  particle->red = InterpolateThreePoints(m_initial.red, m_middle.red, m_final.red, m_middlePosition, t, window);
  particle->green = InterpolateThreePoints(m_initial.green, m_middle.green, m_final.green, m_middlePosition, t, window);
  particle->blue = InterpolateThreePoints(m_initial.blue, m_middle.blue, m_final.blue, m_middlePosition, t, window);
}

// Returns a new object. A setting added to the class must be copied here too, or clones keep its
// default.
CModifier* CColorInterpolatorModifier::Clone() {
  auto* copy = new CColorInterpolatorModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_middle = m_middle;
  copy->m_middlePosition = m_middlePosition;
  copy->m_final = m_final;
  return copy;
}

}  // namespace ParticleEngine
