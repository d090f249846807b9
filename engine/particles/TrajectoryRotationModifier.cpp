/*
 * Points a particle along its movement by deriving its angle from its speed, plus a loaded offset.
 */
#include "particles/TrajectoryRotationModifier.h"

#include <cmath>

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CTrajectoryRotationModifier::CTrajectoryRotationModifier() : CModifier(MODIFIER_TRAJECTORY_ROTATION) {}

void CTrajectoryRotationModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "RotationOffset", m_offset);
}

void CTrajectoryRotationModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  float a = std::atan2(particle->speed.z, particle->speed.x) + m_offset;
  // atan2 stays within -pi..pi, so one turn either way is enough while the offset is no larger
  // than 2 pi in size; 3 + 1 = 4 becomes 4 - 6.283185 = -2.283185.
  if (a > 3.141593f)
    a -= 6.283185f;
  else if (a < -3.141593f)
    a += 6.283185f;
  particle->rotation = a;
}

CModifier* CTrajectoryRotationModifier::Clone() {
  auto* copy = new CTrajectoryRotationModifier();
  CloneBaseSettings(copy);
  copy->m_offset = m_offset;
  return copy;
}

}  // namespace ParticleEngine
