// zelmath::AABBox3: an axis-aligned box given by its minimum and maximum corners (model files
// store it as six values, minimum corner first), and the join of boxes, in which a box of six
// zeros counts as empty. Header only; instantiated with float.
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

  // All six values exactly 0: the box that objects without geometry answer. A box with a NaN
  // value is not empty.
  bool IsEmpty() const { return min.IsZero() && max.IsZero(); }

  Vec3<T> min;
  Vec3<T> max;
};

// Joins `next` into the running box: an empty running box is replaced by `next`, any other
// takes the smaller minimum and the larger maximum on each axis. Returns the running box.
template <typename T>
AABBox3<T>& JoinAABBox(AABBox3<T>& running, const AABBox3<T>& next) {
  if (running.IsEmpty()) {
    running = next;
    return running;
  }
  if (next.min.x < running.min.x) running.min.x = next.min.x;
  if (next.min.y < running.min.y) running.min.y = next.min.y;
  if (next.min.z < running.min.z) running.min.z = next.min.z;
  if (next.max.x > running.max.x) running.max.x = next.max.x;
  if (next.max.y > running.max.y) running.max.y = next.max.y;
  if (next.max.z > running.max.z) running.max.z = next.max.z;
  return running;
}

}  // namespace zelmath
