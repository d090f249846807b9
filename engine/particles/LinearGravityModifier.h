// ParticleEngine::CLinearGravityModifier: accelerates a particle by a constant gravity in X and Z (its Y is not used).
// Main thread only.
#pragma once

#include "core/Vec3.h"
#include "particles/Modifier.h"

namespace ParticleEngine {

class CLinearGravityModifier final : public CModifier {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CLinearGravityModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  Vec3 m_gravity = Vec3(0.0f, 0.0f, -10.0f);
};

}  // namespace ParticleEngine
