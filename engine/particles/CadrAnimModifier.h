// ParticleEngine::CCadrAnimModifier: steps a texture particle through the frames of its strip: one frame each time a multiple of
// the frame time is passed (at most one a frame step), forward or in reverse, looping or
// stopping at the end. A frame time of 0 keeps the frame.
// Main thread only.
#pragma once

#include <cstdint>

#include "particles/Modifier.h"

namespace ParticleEngine {

class CCadrAnimModifier final : public CModifier {
 public:
  CCadrAnimModifier();

  void LoadContent(zelxml::TiXmlElement* element) override;
  void Process(float dt, CParticle* particle) override;
  void ProcessAll(float dt, CParticle* const* particles, size_t count) override { ProcessEach(*this, dt, particles, count); }
  CModifier* Clone() override;
  // The strip's frame count, from the emitter whenever it sets its own.
  void UpdateTextureCadr(int frames) override;

 protected:
  float m_frameTime = 0.0f;
  bool m_loop = false;
  bool m_reverse = false;
  int32_t m_frameCount = 0;
};

}  // namespace ParticleEngine
