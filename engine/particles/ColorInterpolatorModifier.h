// ParticleEngine::CColorInterpolatorModifier: sets a particle's colour from the initial through the middle (at the middle position of the
// window) to the final colour.
// Main thread only.
#pragma once

#include "particles/Modifier.h"
#include "particles/ParticleValues.h"

namespace ParticleEngine {

class CColorInterpolatorModifier final : public CModifier {
 public:
  CColorInterpolatorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  CColorFloat3 m_initial = CColorFloat3::Black();
  CColorFloat3 m_middle = CColorFloat3::White();
  float m_middlePosition = 0.5f;
  CColorFloat3 m_final = CColorFloat3::Black();
};

}  // namespace ParticleEngine
