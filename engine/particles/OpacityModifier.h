// ParticleEngine::COpacityModifier: multiplies a particle's opacities by a straight line from the initial to the ultimate value
// over the window; an opacity whose two values are both 0 is left alone.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class COpacityModifier final : public CModifier {
 public:
  COpacityModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_initial = 1.0f;
  float m_ultimate = 0.0f;
  float m_initialOverlay = 0.0f;
  float m_ultimateOverlay = 0.0f;
};

}  // namespace ParticleEngine
