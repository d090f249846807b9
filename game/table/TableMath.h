// Small vector steps the table's animations share: turning about the vertical axis and the
// direction angle used to pick the short way of a turn. Single precision throughout.
#pragma once

#include <cmath>

#include "core/Random.h"
#include "core/Vec3.h"

const float kTablePi = 3.1415927f;

// A random fraction as the game draws it: Rand() / 32767, anew for each use.
inline float TableRandom() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// v turned by angle a about the vertical axis: x' = x cos a - z sin a, z' = z cos a + x sin a.
inline zelmath::Vec3<float> TurnAboutY(const zelmath::Vec3<float>& v, float a) {
  if (a == 0.0f) return v;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return zelmath::Vec3<float>(v.x * c - v.z * s, v.y, v.z * c + v.x * s);
}

// v divided by its length unless it is the zero vector.
inline zelmath::Vec3<float> NormalizedOrZero(const zelmath::Vec3<float>& v) {
  const float lengthSq = v.LengthSq();
  if (lengthSq == 0.0f) return v;
  const float length = lengthSq == 1.0f ? 1.0f : std::sqrt(lengthSq);
  return v / length;
}

// atan(z / x) of a direction, pi/2 when x is 0.
inline float DirectionAngle(const zelmath::Vec3<float>& v) {
  return v.x == 0.0f ? kTablePi * 0.5f : std::atan(v.z / v.x);
}

// The turn from angle a0 to a1 taken the short way (the atan angles repeat every pi).
inline float ShortTurn(float a0, float a1) {
  float d = a1 - a0;
  if (d > 1.0f) {
    d -= kTablePi;
  } else if (d < -1.0f) {
    d += kTablePi;
  }
  return d;
}
