// ParticleEngine::CScaleMergeModifier: blends a particle's three scales toward the merge scale by the merge coefficient a second of
// local time (not limited).
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CScaleMergeModifier final : public CModifier {
 public:
  CScaleMergeModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_mergeScale = 0.3f;
  float m_mergeCoefficient = 0.05f;
};

}  // namespace ParticleEngine
