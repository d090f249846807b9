// ParticleEngine::COpacitySplineModifier: multiplies a particle's opacities by curves at the window ratio: the first curve of the first
// "SplineOpacity" for the normal opacity (an empty curve hides the particle, no curve at all
// leaves it alone) and the first of the first "SplineOpacityOverlay" for the overlay (no curve
// or an empty one leaves it alone).
// Main thread only.
#pragma once

#include <vector>

#include "particles/Modifier.h"
#include "particles/ModifierMath.h"

namespace ParticleEngine {

class COpacitySplineModifier final : public CModifier {
 public:
  COpacitySplineModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  std::vector<PointList> m_splines = {{Vector2(0.0f, 1.0f), Vector2(1.0f, 0.0f)}};
  std::vector<PointList> m_splinesOverlay = {PointList()};
};

}  // namespace ParticleEngine
