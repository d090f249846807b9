#include "core/MathRound.h"

#include <cmath>

namespace zelmath {

bool ToInt32(float x, int32_t& out) {
  // -2^31 and 2^31 are exact floats; NaN fails both comparisons.
  if (!(x >= -2147483648.0f && x < 2147483648.0f)) return false;
  out = static_cast<int32_t>(x);
  return true;
}

}  // namespace zelmath
