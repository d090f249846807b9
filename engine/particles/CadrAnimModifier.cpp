/*
 * Animates a strip particle by changing only its frameOffset, which WriteQuad adds to textureFrame
 * to choose the part of the strip shown.
 */
#include "particles/CadrAnimModifier.h"

#include <algorithm>
#include <cmath>

#include "particles/ModifierSettings.h"
#include "particles/Particle.h"

namespace ParticleEngine {

CCadrAnimModifier::CCadrAnimModifier() : CModifier(MODIFIER_CADR_ANIM) {}

void CCadrAnimModifier::LoadContent(zelxml::TiXmlElement* element) {
  CModifier::LoadContent(element);
  ReadValue(element, "DeltaTimeCadr", m_frameTime);
  ReadBoolValue(element, "BLoop", m_loop);
  ReadBoolValue(element, "BReverse", m_reverse);
  ReadIntValue(element, "MaxCadr", m_frameCount);
}

void CCadrAnimModifier::Process(float dt, CParticle* particle) {
  float step = dt, t = 0.0f, window = 0.0f;
  if (!m_enabled || !CorrectTime(step, t, window, particle)) return;
  // Written as a negation so that NaN is turned away along with 0, before the divisions below.
  if (!(m_frameTime > 0.0f)) return;
  // Compared as whole numbers of frame times without a cast, so no age can overflow an int.
  if (!(std::floor(t / m_frameTime) < std::floor((t + step) / m_frameTime))) return;
  const int64_t frame = particle->textureFrame;
  const int64_t count = m_frameCount;
  int64_t offset = particle->frameOffset;
  // With 4 frames, textureFrame 1 and offset 2, the next step reaches frame 4, past the end:
  // looping sets the offset to -1 (frame 0), stopping sets it to 2 (frame 3).
  if (!m_reverse) {
    ++offset;
    if (frame + offset >= count) offset = m_loop ? -frame : count - 1 - frame;
  } else {
    --offset;
    if (frame + offset < 0) offset = m_loop ? count - 1 - frame : -frame;
  }
  particle->frameOffset = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(offset, INT32_MAX), INT32_MIN));
}

CModifier* CCadrAnimModifier::Clone() {
  auto* copy = new CCadrAnimModifier();
  CloneBaseSettings(copy);
  copy->m_frameTime = m_frameTime;
  copy->m_loop = m_loop;
  copy->m_reverse = m_reverse;
  copy->m_frameCount = m_frameCount;
  return copy;
}

// Replaces the MaxCadr read from the settings, so the bounds follow the emitter's strip.
void CCadrAnimModifier::UpdateTextureCadr(int frames) { m_frameCount = frames; }

}  // namespace ParticleEngine
