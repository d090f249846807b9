/*
 * Produces a repeating ramp from a stored counter, a step and a limit.
 */
#include "particles/ParticleValues.h"

#include <cmath>

namespace ParticleEngine {

float CVariableStepsFloat::GetStepsValue() {
  if (step == 0.0f) return 0.0f;
  float v = static_cast<float>(counter) * step;
  ++counter;
  if (variation != 0.0f && std::fabs(v) > std::fabs(variation)) {
    // This call already returns the ramp's 0, so counting resumes at 1: step 0.25 with variation
    // 0.5 gives 0, 0.25, 0.5, 0, 0.25.
    counter = 1;
    v = 0.0f;
  }
  if (counter > 1000000) counter = 0;
  return v;
}

}  // namespace ParticleEngine
