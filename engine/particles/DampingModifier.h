// ParticleEngine::CDampingModifier: works against a particle's impulse (its constant acceleration) in X and Z: with coefficient
// 1 it cancels the impulse.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CDampingModifier final : public CModifier {
 public:
  CDampingModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_coefficient = 5.0f;
};

}  // namespace ParticleEngine
