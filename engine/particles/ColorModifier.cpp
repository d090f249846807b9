/*
 * Fades particles between two loaded colours by their time in the window. Process overwrites red,
 * green and blue, so nothing of the earlier colour remains.
 */
#include "particles/ColorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CColorModifier::CColorModifier() : CModifier(MODIFIER_COLOR) {}

void CColorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadColor(element, "InitialColor", m_initial);
  ReadColor(element, "UltimateColor", m_ultimate);
}

void CColorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // One ratio serves all three channels, so they move together: red going from 0.2 to 1.0 is 0.4
  // at r = 0.25.
  const float r = WindowRatio(t, window);
  particle->red = m_initial.red + (m_ultimate.red - m_initial.red) * r;
  particle->green = m_initial.green + (m_ultimate.green - m_initial.green) * r;
  particle->blue = m_initial.blue + (m_ultimate.blue - m_initial.blue) * r;
}

CModifier* CColorModifier::Clone() {
  auto* copy = new CColorModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_ultimate = m_ultimate;
  return copy;
}

}  // namespace ParticleEngine
