// ParticleEngine::CSpeedClampModifier: limits the X-Z speed of a particle to a maximum, keeping its direction; Y is not touched.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CSpeedClampModifier final : public CModifier {
 public:
  CSpeedClampModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_maximumSpeed = 10.0f;
};

}  // namespace ParticleEngine
