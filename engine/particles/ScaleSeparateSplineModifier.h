// ParticleEngine::CScaleSeparateSplineModifier: multiplies a particle's X scale by its first curve and its Z scale by its second at the window
// ratio; only with exactly two curves (an empty one gives 1).
// Main thread only.
#pragma once

#include <vector>

#include "particles/Modifier.h"
#include "particles/ModifierMath.h"

namespace ParticleEngine {

class CScaleSeparateSplineModifier final : public CModifier {
 public:
  CScaleSeparateSplineModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  std::vector<PointList> m_splines = {{Vector2(0.0f, 0.2f)}, {Vector2(0.0f, 0.4f)}};
};

}  // namespace ParticleEngine
