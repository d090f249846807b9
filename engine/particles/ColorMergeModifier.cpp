/*
 * Tints particles by a share that grows with time, mixing into whatever colour the particle holds,
 * so the result depends on the modifiers run before it.
 */
#include "particles/ColorMergeModifier.h"

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CColorMergeModifier::CColorMergeModifier() : CModifier(MODIFIER_COLOR_MERGE) {}

void CColorMergeModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadColor(element, "MergeColor", m_merge);
}

void CColorMergeModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // At t = 2 k is 0.14: 14% merge colour and 86% of the present colour.
  const float k = 0.07f * t;
  particle->red = m_merge.red * k + particle->red * (1.0f - k);
  particle->green = m_merge.green * k + particle->green * (1.0f - k);
  particle->blue = m_merge.blue * k + particle->blue * (1.0f - k);
}

CModifier* CColorMergeModifier::Clone() {
  auto* copy = new CColorMergeModifier();
  CloneBaseSettings(copy);
  copy->m_merge = m_merge;
  return copy;
}

}  // namespace ParticleEngine
