/*
 * Pushes a particle back and forth by adding to its speed an acceleration that follows a cosine of
 * its local time.
 */
#include "particles/SingleForceModifier.h"

#include <cmath>

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CSingleForceModifier::CSingleForceModifier() : CModifier(MODIFIER_SINGLE_FORCE) {}

void CSingleForceModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "Frequency", m_frequency);
  ReadValue(element, "Amplitude", m_amplitude);
  ReadValue(element, "Rotation", m_rotation);
}

void CSingleForceModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // cos(m_rotation) only scales the push and does not turn it. With the defaults, t = 0 and a step
  // of 0.01 give 1 * 1 * 500 * 0.01 = 5 for both axes.
  const float h = std::cos(m_frequency * t) * std::cos(m_rotation) * m_amplitude * step;
  particle->speed.x += h;
  particle->speed.z += h;
}

CModifier* CSingleForceModifier::Clone() {
  auto* copy = new CSingleForceModifier();
  CloneBaseSettings(copy);
  copy->m_frequency = m_frequency;
  copy->m_amplitude = m_amplitude;
  copy->m_rotation = m_rotation;
  return copy;
}

}  // namespace ParticleEngine
