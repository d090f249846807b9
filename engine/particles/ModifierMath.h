// The arithmetic several modifier families share: the three-point interpolation over a
// window, the oscillation, and the lookup of a curve given as a list of points, with the
// reading of point lists from XML.
#pragma once

#include <vector>

#include "particles/ParticleValues.h"

namespace zelxml {
class TiXmlElement;
}

namespace ParticleEngine {

typedef std::vector<Vector2> PointList;

// The window ratio localTime / window: 0 as the window opens, 1 at its end. A window of zero
// or negative length (or one that is not a number) gives 1, the end values, never a value
// that is not finite.
inline float WindowRatio(float localTime, float window) { return window > 0.0f ? localTime / window : 1.0f; }
// From `initial` through `middle` (at the fraction `middlePosition` of the window) to `last`,
// at the window ratio.
float InterpolateThreePoints(float initial, float middle, float last, float middlePosition, float localTime,
                             float window);
// lo + (hi - lo) * (sin(3 f t) + 1) / 2.
float Oscillate(float frequency, float lo, float hi, float localTime);
// The curve's value at x: the first point's y below its x, a straight line between the pair
// that holds x strictly inside, else the last point's y; `empty` for an empty list.
float CurveValue(const PointList& points, float x, float empty);
// Empties `lists`, then appends one list per "Spline" child of every `container` element of
// `element` in document order, or of the first one only with `firstOnly` ("Point" children
// with "X" and "Y", y clamped to 0..1).
void LoadPointLists(const zelxml::TiXmlElement* element, const char* container, std::vector<PointList>& lists,
                    bool firstOnly = false);

}  // namespace ParticleEngine
