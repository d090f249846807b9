// ParticleEngine::COpacityOscillatorModifier: multiplies a particle's opacities by an oscillation between a minimum and a maximum; an
// opacity whose two bounds are both 0 is left alone.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class COpacityOscillatorModifier final : public CModifier {
 public:
  COpacityOscillatorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_frequency = 5.0f;
  float m_minimum = 0.0f;
  float m_maximum = 1.0f;
  float m_frequencyOverlay = 5.0f;
  float m_minimumOverlay = 0.0f;
  float m_maximumOverlay = 0.0f;
};

}  // namespace ParticleEngine
