/*
 * Fades a particle's two opacities along a straight line between a start and an end value. Process
 * turns the particle's time into a window ratio once and uses it for both opacities, each with its
 * own pair of values.
 */
#include "particles/OpacityModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

COpacityModifier::COpacityModifier() : CModifier(MODIFIER_OPACITY) {}

void COpacityModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadUnitValue(element, "InitialOpacity", m_initial);
  ReadUnitValue(element, "UltimateOpacity", m_ultimate);
  ReadUnitValue(element, "InitialOpacityOverlay", m_initialOverlay);
  ReadUnitValue(element, "UltimateOpacityOverlay", m_ultimateOverlay);
}

void COpacityModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float r = WindowRatio(t, window);
  // With the defaults 1 and 0 and r = 0.25 the factor is 1 + (0 - 1) * 0.25 = 0.75, so an opacity
  // of 0.8 becomes 0.6.
  if (m_initial != 0.0f || m_ultimate != 0.0f) particle->opacity *= m_initial + (m_ultimate - m_initial) * r;
  if (m_initialOverlay != 0.0f || m_ultimateOverlay != 0.0f)
    particle->overlayOpacity *= m_initialOverlay + (m_ultimateOverlay - m_initialOverlay) * r;
}

CModifier* COpacityModifier::Clone() {
  auto* copy = new COpacityModifier();
  CloneBaseSettings(copy);
  copy->m_initial = m_initial;
  copy->m_ultimate = m_ultimate;
  copy->m_initialOverlay = m_initialOverlay;
  copy->m_ultimateOverlay = m_ultimateOverlay;
  return copy;
}

}  // namespace ParticleEngine
