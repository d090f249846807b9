// ParticleEngine::CScaleModifier: multiplies a particle's X and Z scale by a straight line from the initial to the ultimate
// value over the window.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CScaleModifier final : public CModifier {
 public:
  CScaleModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_initial = 1.0f;
  float m_ultimate = 0.0f;
};

}  // namespace ParticleEngine
