/*
 * Makes a particle's X and Z scale pulse by multiplying both with one factor that swings over the
 * particle's local time.
 */
#include "particles/ScaleOscillatorModifier.h"

#include "particles/ModifierMath.h"
#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleOscillatorModifier::CScaleOscillatorModifier() : CModifier(MODIFIER_SCALE_OSCILLATOR) {}

void CScaleOscillatorModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "Frequency", m_frequency);
  ReadValue(element, "MinimumScale", m_minimum);
  ReadValue(element, "MaximumScale", m_maximum);
}

void CScaleOscillatorModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // Oscillate gets the local time itself, not a share of the window, so the window's length is no
  // input to the factor.
  const float f = Oscillate(m_frequency, m_minimum, m_maximum, t);
  // A factor of 0.5 turns X 2 and Z 4 into 1 and 2.
  particle->scale.x *= f;
  particle->scale.z *= f;
}

CModifier* CScaleOscillatorModifier::Clone() {
  auto* copy = new CScaleOscillatorModifier();
  CloneBaseSettings(copy);
  copy->m_frequency = m_frequency;
  copy->m_minimum = m_minimum;
  copy->m_maximum = m_maximum;
  return copy;
}

}  // namespace ParticleEngine
