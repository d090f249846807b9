// zelmath::Vec3: a three-component value (points, directions, scales; with int, cursor
// positions). Header only; instantiated with float and int. Plain value: copied member by
// member.
#pragma once

#include <cmath>

namespace zelmath {

template <typename T>
class Vec3 {
 public:
  Vec3() : x(0), y(0), z(0) {}
  Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

  Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
  Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
  Vec3 operator-() const { return Vec3(-x, -y, -z); }
  Vec3 operator*(T s) const { return Vec3(x * s, y * s, z * s); }
  Vec3 operator/(T s) const { return Vec3(x / s, y / s, z / s); }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }

  bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Vec3& o) const { return !(*this == o); }

  // Exact comparison with 0, so a NaN member makes it false.
  bool IsZero() const { return x == 0 && y == 0 && z == 0; }

  T Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(const Vec3& o) const {
    return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
  }
  T LengthSq() const { return x * x + y * y + z * z; }
  T Length() const { return static_cast<T>(std::sqrt(LengthSq())); }

  // Scales to length 1 in place; the zero vector has no direction and stays as it is.
  Vec3& Normalize() {
    const T length = Length();
    if (length != 0) {
      x /= length;
      y /= length;
      z /= length;
    }
    return *this;
  }

  T x;
  T y;
  T z;
};

template <typename T>
inline Vec3<T> operator*(T s, const Vec3<T>& v) { return v * s; }

}  // namespace zelmath
