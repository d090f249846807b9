// ParticleEngine::CRectangleForceModifier: pushes a particle by a fixed force while it is strictly inside a rectangle of the X-Z plane
// centred on the position.
// Main thread only.
#pragma once

#include "core/Vec3.h"
#include "particles/Modifier.h"

namespace ParticleEngine {

class CRectangleForceModifier final : public CModifier {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CRectangleForceModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;
  // The rectangle's bounds: X from Left to Right, Z from Top (the smaller) to Bottom.
  virtual float Left() const;
  virtual float Right() const;
  virtual float Top() const;
  virtual float Bottom() const;

 protected:
  Vec3 m_position = Vec3(10.0f, 0.0f, 10.0f);
  Vec3 m_force = Vec3(20.0f, 0.0f, 20.0f);
  float m_width = 20.0f;
  float m_height = 10.0f;
  float m_strength = 50.0f;
};

}  // namespace ParticleEngine
