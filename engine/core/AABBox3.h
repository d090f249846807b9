// zelmath::AABBox3: an axis-aligned box given by its minimum and maximum corners (model files
// store it as six values, minimum corner first). Header only; instantiated with float.
#pragma once

#include "core/Vec3.h"

namespace zelmath {

template <typename T>
class AABBox3 {
 public:
  // The single point at the origin.
  AABBox3() = default;
  AABBox3(const Vec3<T>& minimum, const Vec3<T>& maximum) : min(minimum), max(maximum) {}
  AABBox3(T minX, T minY, T minZ, T maxX, T maxY, T maxZ)
      : min(minX, minY, minZ), max(maxX, maxY, maxZ) {}

  bool operator==(const AABBox3& o) const { return min == o.min && max == o.max; }
  bool operator!=(const AABBox3& o) const { return !(*this == o); }

  Vec3<T> Center() const { return (min + max) / static_cast<T>(2); }
  Vec3<T> Size() const { return max - min; }
  bool Contains(const Vec3<T>& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
  }
  // Grows the box to take in `p`.
  void AddPoint(const Vec3<T>& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
  }

  Vec3<T> min;
  Vec3<T> max;
};

}  // namespace zelmath
