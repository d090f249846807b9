// ParticleEngine::CScaleOscillatorModifier: multiplies a particle's X and Z scale by an oscillation between a minimum and a maximum.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CScaleOscillatorModifier final : public CModifier {
 public:
  CScaleOscillatorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_frequency = 5.0f;
  float m_minimum = 0.0f;
  float m_maximum = 1.0f;
};

}  // namespace ParticleEngine
