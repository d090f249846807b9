// ParticleEngine::CColorModifier: sets a particle's colour along a straight line from the initial to the ultimate colour over
// the window.
// Main thread only.
#pragma once

#include "particles/Modifier.h"
#include "particles/ParticleValues.h"

namespace ParticleEngine {

class CColorModifier final : public CModifier {
 public:
  CColorModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  CColorFloat3 m_initial = CColorFloat3::Black();
  CColorFloat3 m_ultimate = CColorFloat3::White();
};

}  // namespace ParticleEngine
