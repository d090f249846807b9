// zelmath::Triangle3: three corners in 3D (nine values). Header only; instantiated with float.
#pragma once

#include "core/Vec3.h"

namespace zelmath {

template <typename T>
class Triangle3 {
 public:
  // All nine values 0.
  Triangle3() = default;
  Triangle3(const Vec3<T>& a_, const Vec3<T>& b_, const Vec3<T>& c_) : a(a_), b(b_), c(c_) {}

  bool operator==(const Triangle3& o) const { return a == o.a && b == o.b && c == o.c; }
  bool operator!=(const Triangle3& o) const { return !(*this == o); }

  // (b - a) x (c - a), not normalised: its length is twice the area.
  Vec3<T> Normal() const { return (b - a).Cross(c - a); }

  Vec3<T> a;
  Vec3<T> b;
  Vec3<T> c;
};

}  // namespace zelmath
