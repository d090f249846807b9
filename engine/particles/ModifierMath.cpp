/*
 * Computes values over a modifier's window and reads the curves they come from. LoadPointLists
 * builds the point lists that CurveValue later looks up, usually at a ratio from WindowRatio.
 */
#include "particles/ModifierMath.h"

#include <algorithm>
#include <cmath>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"

namespace ParticleEngine {

float InterpolateThreePoints(float initial, float middle, float last, float middlePosition, float localTime,
                             float window) {
  const float r = WindowRatio(localTime, window);
  // From 0 through 10 at position 0.25 in a window of 4, time 0.5 has ratio 0.125 and gives 10 *
  // 0.125 / 0.25 = 5. A middle position of 0 does not divide by zero here, as no time from 0 up is
  // below it.
  if (window > 0.0f && localTime < middlePosition * window) return initial + (middle - initial) * r / middlePosition;
  // The constant just above 1 keeps the divisor from being zero when the middle position is 1. An
  // empty window has ratio 1 and so comes out at about last.
  return middle + (last - middle) * (r - middlePosition) / (1.000001f - middlePosition);
}

float Oscillate(float frequency, float lo, float hi, float localTime) {
  // The sine is shifted from -1..1 to 0..1, so time 0 gives the midpoint: lo 0 and hi 1 start at
  // 0.5.
  return lo + (hi - lo) * (std::sin(3.0f * frequency * localTime) + 1.0f) / 2.0f;
}

float CurveValue(const PointList& points, float x, float empty) {
  if (points.empty()) return empty;
  if (x < points.front().x) return points.front().y;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2& p = points[i];
    const Vector2& q = points[i + 1];
    // The strict test means q.x is greater than p.x, so the division is never by zero. Between (0,
    // 0.2) and (1, 0.6), x 0.25 gives 0.3.
    if (p.x < x && x < q.x) return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
  }
  return points.back().y;
}

void LoadPointLists(const zelxml::TiXmlElement* element, const char* container, std::vector<PointList>& lists,
                    bool firstOnly) {
  lists.clear();
  if (!element) return;
  for (const zelxml::TiXmlElement* holder = element->FirstChildElementUpper(container); holder;
       holder = firstOnly ? nullptr : holder->NextSiblingElementUpper(container)) {
    for (const zelxml::TiXmlElement* spline = holder->FirstChildElementUpper("Spline"); spline;
         spline = spline->NextSiblingElementUpper("Spline")) {
      PointList list;
      for (const zelxml::TiXmlElement* point = spline->FirstChildElementUpper("Point"); point;
           point = point->NextSiblingElementUpper("Point")) {
        const zelxml::TiXmlAttribute* x = point->FindAttributeUpper("X");
        const zelxml::TiXmlAttribute* y = point->FindAttributeUpper("Y");
        list.emplace_back(x ? x->FloatValue() : 0.0f, std::min(std::max(y ? y->FloatValue() : 0.0f, 0.0f), 1.0f));
      }
      // A "Spline" without points still adds an empty list, which keeps the later curves at their
      // places; CurveValue then returns its empty value.
      lists.push_back(list);
    }
  }
}

}  // namespace ParticleEngine
