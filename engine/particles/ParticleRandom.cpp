#include "particles/ParticleRandom.h"

#include <algorithm>
#include <cstdint>

#include "core/Random.h"

namespace ParticleEngine {

float RandomRange(float a, float b) {
  if (a == 0.0f && b == 0.0f) return 0.0f;
  return a + (b - a) * static_cast<float>(zel::Rand()) / 32767.0f;
}

float RandomUnit() { return static_cast<float>(zel::Rand()) / 32767.0f; }

int RandomRangeInt(int a, int b) {
  if (a == 0 && b == 0) return 0;
  const int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a);
  const int64_t drawn = zel::Rand();
  if (span == 0) return a;
  // The C remainder keeps the sign of the drawn value, which is never negative.
  const int64_t value = static_cast<int64_t>(a) + drawn % span;
  // A range given upside down can step past the ends of int: saturated there.
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

bool RandomCoin() { return (zel::Rand() & 1) != 0; }

}  // namespace ParticleEngine
