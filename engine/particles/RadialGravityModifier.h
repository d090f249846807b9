// ParticleEngine::CRadialGravityModifier: pulls a particle toward the position in the X-Z plane, the harder the closer, between the inner
// radius and the radius.
// Main thread only.
#pragma once

#include "core/Vec3.h"
#include "particles/Modifier.h"

namespace ParticleEngine {

class CRadialGravityModifier final : public CModifier {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CRadialGravityModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  Vec3 m_position = Vec3(10.0f, 0.0f, 10.0f);
  float m_radius = 50.0f;
  float m_innerRadius = 5.0f;
  float m_strength = 50.0f;
};

}  // namespace ParticleEngine
