// ParticleEngine::COpacityInterpolatorModifier: multiplies a particle's opacities by the three-point interpolation of its values over the
// window; an opacity whose three values are all 0 is left alone.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class COpacityInterpolatorModifier final : public CModifier {
 public:
  COpacityInterpolatorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_initial = 1.0f;
  float m_middle = 0.0f;
  float m_middlePosition = 0.5f;
  float m_final = 1.0f;
  float m_initialOverlay = 0.0f;
  float m_middleOverlay = 0.0f;
  float m_middlePositionOverlay = 0.5f;
  float m_finalOverlay = 0.0f;
};

}  // namespace ParticleEngine
