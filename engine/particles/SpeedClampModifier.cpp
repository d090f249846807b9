/*
 * Holds a particle's speed in the X-Z plane to a loaded maximum by shortening the speed vector.
 */
#include "particles/SpeedClampModifier.h"

#include <cmath>

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CSpeedClampModifier::CSpeedClampModifier() : CModifier(MODIFIER_SPEED_CLAMP) {}

void CSpeedClampModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "MaximumSpeed", m_maximumSpeed);
}

void CSpeedClampModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  const float squared = particle->speed.x * particle->speed.x + particle->speed.z * particle->speed.z;
  // Squares are compared, so the root is taken just for particles that are too fast; the negated
  // test also leaves a NaN speed alone.
  if (!(squared > m_maximumSpeed * m_maximumSpeed)) return;
  // Speed (12, 16) against 10: 400 > 100, k = 10 / 20 = 0.5, leaving (6, 8).
  const float k = m_maximumSpeed / std::sqrt(squared);
  particle->speed.x *= k;
  particle->speed.z *= k;
}

CModifier* CSpeedClampModifier::Clone() {
  auto* copy = new CSpeedClampModifier();
  CloneBaseSettings(copy);
  copy->m_maximumSpeed = m_maximumSpeed;
  return copy;
}

}  // namespace ParticleEngine
