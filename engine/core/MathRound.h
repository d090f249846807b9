// zelmath::Round: the engine's rounding to a whole number, the rule the text layout and the
// pixel snapping of the renderer share. Halves go toward zero, unlike std::round.
// zelmath::ToInt32: the one checked conversion of a float position or size to an integer.
#pragma once

#include <cmath>
#include <cstdint>

namespace zelmath {

// The nearest whole number; an exact half goes toward zero (2.5 gives 2, -2.5 gives -2).
inline float Round(float x) {
  const float t = std::trunc(x);
  if (x > 0.0f) return (x - t > 0.5f) ? t + 1.0f : t;
  if (x < 0.0f) return (x - t < -0.5f) ? t - 1.0f : t;
  return 0.0f;
}

// x truncated toward zero into out, when x is finite and its whole part fits 32 bits. False
// (out untouched) for infinities, NaN and values outside the range, where a plain conversion
// is undefined.
bool ToInt32(float x, int32_t& out);

}  // namespace zelmath
