// ParticleEngine::CColorMergeModifier: blends a particle's colour toward the merge colour by 0.07 of the way a second of local time;
// the blend is not limited, so it passes the merge colour after about 14.3 s.
// Main thread only.
#pragma once

#include "particles/Modifier.h"
#include "particles/ParticleValues.h"

namespace ParticleEngine {

class CColorMergeModifier final : public CModifier {
 public:
  CColorMergeModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  CColorFloat3 m_merge = CColorFloat3::White();
};

}  // namespace ParticleEngine
