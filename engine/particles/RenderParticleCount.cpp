/*
 * Keeps two counters, one filling during the current frame and one holding the finished total of
 * the frame before.
 */
#include "particles/RenderParticleCount.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ParticleEngine {

namespace {
int32_t gRunning = 0;
int32_t gLastFrame = 0;
}  // namespace

void AddGlobalCountRenderParticles(int count) {
  // Saturated rather than wrapped: a count is never negative.
  const int64_t sum = static_cast<int64_t>(gRunning) + count;
  // A negative count can lower the total but stops at 0: 5 running plus -8 gives 0.
  gRunning = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()), 0));
}

int GetGlobalCountRenderParticles() { return gRunning; }

void ClearGlobalCountRenderParticles() {
  // Must come before the reset, or the finished total would be lost.
  gLastFrame = gRunning;
  gRunning = 0;
}

int GetGlobalCountRenderParticlesLastFrame() { return gLastFrame; }

}  // namespace ParticleEngine
