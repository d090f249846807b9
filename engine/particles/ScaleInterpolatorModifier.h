// ParticleEngine::CScaleInterpolatorModifier: multiplies a particle's X and Z scale by the three-point interpolation of its values over
// the window.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CScaleInterpolatorModifier final : public CModifier {
 public:
  CScaleInterpolatorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_initial = 1.0f;
  float m_middle = 0.0f;
  float m_middlePosition = 0.5f;
  float m_final = 1.0f;
};

}  // namespace ParticleEngine
