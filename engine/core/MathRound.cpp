#include "core/MathRound.h"

#include <cmath>

namespace zelmath {

float Round(float x) {
  const float t = std::trunc(x);
  if (x > 0.0f) return (x - t > 0.5f) ? t + 1.0f : t;
  if (x < 0.0f) return (x - t < -0.5f) ? t - 1.0f : t;
  return 0.0f;
}

}  // namespace zelmath
