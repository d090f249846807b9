// zelmath::Vec2: a two-component value (2D positions and sizes, picking points). Header only;
// instantiated with float. Plain value: copied member by member.
#pragma once

#include <cmath>

namespace zelmath {

template <typename T>
class Vec2 {
 public:
  Vec2() : x(0), y(0) {}
  Vec2(T x_, T y_) : x(x_), y(y_) {}

  Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
  Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
  Vec2 operator-() const { return Vec2(-x, -y); }
  Vec2 operator*(T s) const { return Vec2(x * s, y * s); }
  Vec2 operator/(T s) const { return Vec2(x / s, y / s); }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(T s) { x *= s; y *= s; return *this; }

  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }

  T Dot(const Vec2& o) const { return x * o.x + y * o.y; }
  T LengthSq() const { return x * x + y * y; }
  T Length() const { return static_cast<T>(std::sqrt(LengthSq())); }

  T x;
  T y;
};

template <typename T>
inline Vec2<T> operator*(T s, const Vec2<T>& v) { return v * s; }

}  // namespace zelmath
