// ParticleEngine::CRotationRateModifier: sets a particle's angle along a straight line from the initial to the final angle (radians)
// over the window, whatever it was released with.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CRotationRateModifier final : public CModifier {
 public:
  CRotationRateModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_initial = 0.0f;
  float m_final = 1.0f;
};

}  // namespace ParticleEngine
