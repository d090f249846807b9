// ParticleEngine::CRotationModifier: turns a particle at a fixed rate (radians a second) during the window.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CRotationModifier final : public CModifier {
 public:
  CRotationModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_rate = 1.0f;
};

}  // namespace ParticleEngine
