/*
 * Pulls a particle's X, Y and Z scale toward one common value, with a weight that grows with the
 * particle's local time.
 */
#include "particles/ScaleMergeModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CScaleMergeModifier::CScaleMergeModifier() : CModifier(MODIFIER_SCALE_MERGE) {}

void CScaleMergeModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "MergeScale", m_mergeScale);
  ReadValue(element, "MergeCoefficient", m_mergeCoefficient);
}

void CScaleMergeModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // The weight reaches 1 at t = 1 / m_mergeCoefficient, which is 20 with the default 0.05.
  const float k = m_mergeCoefficient * t;
  // At t = 2 with the defaults k is 0.1, so a scale of 1 becomes 0.9 + 0.03 = 0.93.
  particle->scale.x = particle->scale.x * (1.0f - k) + m_mergeScale * k;
  particle->scale.y = particle->scale.y * (1.0f - k) + m_mergeScale * k;
  particle->scale.z = particle->scale.z * (1.0f - k) + m_mergeScale * k;
}

CModifier* CScaleMergeModifier::Clone() {
  auto* copy = new CScaleMergeModifier();
  CloneBaseSettings(copy);
  copy->m_mergeScale = m_mergeScale;
  copy->m_mergeCoefficient = m_mergeCoefficient;
  return copy;
}

}  // namespace ParticleEngine
