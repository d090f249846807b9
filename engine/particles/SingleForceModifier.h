// ParticleEngine::CSingleForceModifier: swings a particle with a force that follows a cosine of local time; the same amount goes to
// X and to Z.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CSingleForceModifier final : public CModifier {
 public:
  CSingleForceModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_frequency = 2.0f;
  float m_amplitude = 500.0f;
  float m_rotation = 0.0f;
};

}  // namespace ParticleEngine
