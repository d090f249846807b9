// ParticleEngine::CColorSplineModifier: sets each colour channel from its own curve (red, green, blue) at the window ratio; only
// with exactly three curves.
// Main thread only.
#pragma once

#include <vector>

#include "particles/Modifier.h"
#include "particles/ModifierMath.h"

namespace ParticleEngine {

class CColorSplineModifier final : public CModifier {
 public:
  CColorSplineModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;

 protected:
  std::vector<PointList> m_splines = {{Vector2(0.0f, 0.2f)}, {Vector2(0.0f, 0.4f)}, {Vector2(0.0f, 0.6f)}};
};

}  // namespace ParticleEngine
