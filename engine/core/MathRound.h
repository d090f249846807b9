// zelmath::Round: the engine's rounding to a whole number, the rule the text layout and the
// pixel snapping of the renderer share. Halves go toward zero, unlike std::round.
#pragma once

namespace zelmath {

// The nearest whole number; an exact half goes toward zero (2.5 gives 2, -2.5 gives -2).
float Round(float x);

}  // namespace zelmath
