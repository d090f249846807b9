// The settings records of emitters and modifiers: a value with a random variation in several
// shapes, colours and 2D points. Plain records; their constructors set every member to 0.
#pragma once

#include <cstdint>

namespace ParticleEngine {

struct CColorFloat3 {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  static CColorFloat3 Black() { return CColorFloat3{0.0f, 0.0f, 0.0f}; }
  static CColorFloat3 White() { return CColorFloat3{1.0f, 1.0f, 1.0f}; }
};

struct CVariableFloat {
  float value = 0.0f, variation = 0.0f;
  static CVariableFloat One() { return CVariableFloat{1.0f, 0.0f}; }
  static CVariableFloat Zero() { return CVariableFloat{0.0f, 0.0f}; }
  static CVariableFloat Three() { return CVariableFloat{3.0f, 0.0f}; }
};

struct CVariableInt {
  int32_t value = 0, variation = 0;
  static CVariableInt One() { return CVariableInt{1, 0}; }
  static CVariableInt Zero() { return CVariableInt{0, 0}; }
};

struct CVariableFloat3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float variationX = 0.0f, variationY = 0.0f, variationZ = 0.0f;
  static CVariableFloat3 One() { return CVariableFloat3{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}; }
  static CVariableFloat3 Zero() { return CVariableFloat3{}; }
};

struct CVariableFloat3Extend {
  float x = 0.0f, y = 0.0f, z = 0.0f, length = 0.0f, angle = 0.0f;
  float lengthVariation = 0.0f, angleVariation = 0.0f;
  static CVariableFloat3Extend One() { return CVariableFloat3Extend{1, 1, 1, 1, 0, 1, 0}; }
  static CVariableFloat3Extend Zero() { return CVariableFloat3Extend{}; }
};

struct CVariableColor {
  CColorFloat3 value, variation;
  static CVariableColor One() { return CVariableColor{CColorFloat3::White(), CColorFloat3::Black()}; }
  static CVariableColor Zero() { return CVariableColor{CColorFloat3::Black(), CColorFloat3::Black()}; }
};

struct CVariableStepsFloat {
  float value = 0.0f, variation = 0.0f, step = 0.0f;
  int32_t counter = 0;
  static CVariableStepsFloat One() { return CVariableStepsFloat{1.0f, 0.0f, 0.0f, 0}; }
  static CVariableStepsFloat Zero() { return CVariableStepsFloat{}; }
  static CVariableStepsFloat Three() { return CVariableStepsFloat{3.0f, 0.0f, 0.0f, 0}; }
  void ZeroSteps() { counter = 0; }
  // The stepped draw: counter x step, the counter advancing; back to 0 once the value passes
  // the variation (when there is one). 0 with no step, the counter left alone.
  float GetStepsValue();
};

struct Vector2 {
  float x = 0.0f, y = 0.0f;
  Vector2() = default;
  Vector2(float px, float py) : x(px), y(py) {}
  bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Vector2& other) const { return !(*this == other); }
};

}  // namespace ParticleEngine
