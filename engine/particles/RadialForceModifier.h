// ParticleEngine::CRadialForceModifier: pushes a particle by a fixed force while it is within the radius of the position, measured
// along X only.
// Main thread only.
#pragma once

#include "core/Vec3.h"
#include "particles/Modifier.h"

namespace ParticleEngine {

class CRadialForceModifier final : public CModifier {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CRadialForceModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  Vec3 m_position = Vec3(10.0f, 0.0f, 10.0f);
  Vec3 m_force = Vec3(20.0f, 0.0f, 20.0f);
  float m_radius = 20.0f;
  float m_strength = 50.0f;
};

}  // namespace ParticleEngine
