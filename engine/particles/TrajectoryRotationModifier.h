// ParticleEngine::CTrajectoryRotationModifier: turns a particle along its path in the X-Z plane: its angle is the direction of its speed plus
// an offset, brought once into -pi..pi.
// Main thread only.
#pragma once

#include "particles/Modifier.h"

namespace ParticleEngine {

class CTrajectoryRotationModifier final : public CModifier {
 public:
  CTrajectoryRotationModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  float m_offset = 1.0f;
};

}  // namespace ParticleEngine
