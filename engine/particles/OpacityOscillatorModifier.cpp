/*
 * Makes a particle's two opacities pulse by multiplying each with a value from Oscillate.
 * LoadContent reads a frequency and two bounds per opacity, and Process applies them as long as
 * the modifier is enabled and CorrectTime accepts the particle.
 */
#include "particles/OpacityOscillatorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

COpacityOscillatorModifier::COpacityOscillatorModifier() : CModifier(MODIFIER_OPACITY_OSCILLATOR) {}

void COpacityOscillatorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  // The frequencies are read as they stand, while the bounds are clamped to 0..1.
  ReadValue(element, "Frequency", m_frequency);
  ReadUnitValue(element, "MinimumOpacity", m_minimum);
  ReadUnitValue(element, "MaximumOpacity", m_maximum);
  ReadValue(element, "FrequencyOverlay", m_frequencyOverlay);
  ReadUnitValue(element, "MinimumOpacityOverlay", m_minimumOverlay);
  ReadUnitValue(element, "MaximumOpacityOverlay", m_maximumOverlay);
}

void COpacityOscillatorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // Oscillate gets the time t itself, not a ratio of the window. One bound above 0 is enough to
  // switch the block on.
  if (m_minimum != 0.0f || m_maximum != 0.0f) particle->opacity *= Oscillate(m_frequency, m_minimum, m_maximum, t);
  if (m_minimumOverlay != 0.0f || m_maximumOverlay != 0.0f)
    particle->overlayOpacity *= Oscillate(m_frequencyOverlay, m_minimumOverlay, m_maximumOverlay, t);
}

CModifier* COpacityOscillatorModifier::Clone() {
  auto* copy = new COpacityOscillatorModifier();
  CloneBaseSettings(copy);
  copy->m_frequency = m_frequency;
  copy->m_minimum = m_minimum;
  copy->m_maximum = m_maximum;
  copy->m_frequencyOverlay = m_frequencyOverlay;
  copy->m_minimumOverlay = m_minimumOverlay;
  copy->m_maximumOverlay = m_maximumOverlay;
  return copy;
}

}  // namespace ParticleEngine
