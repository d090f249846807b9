// ParticleEngine::CScaleFullSplineModifier: multiplies a particle's X and Z scale by one curve at the window ratio and flattens its Y
// scale to 0 (model particles); nothing without a first curve or with an empty one.
// Main thread only.
#pragma once

#include <vector>

#include "particles/Modifier.h"
#include "particles/ModifierMath.h"

namespace ParticleEngine {

class CScaleFullSplineModifier final : public CModifier {
 public:
  CScaleFullSplineModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  std::vector<PointList> m_splines = {{Vector2(0.0f, 1.0f), Vector2(1.0f, 0.0f)}};
};

}  // namespace ParticleEngine
