// zelgame::CGeometryRegion3D: the triangles of a triangle model as an area-weighted region that
// gives uniformly distributed random points, optionally thinned so that a region smaller than a
// reference area gives fewer points (on average one per reference / total area calls). Points
// are in the model's own coordinates, as the model stores them. Draws from zel::Rand, so the
// sequence depends on every other use of it. A plain value class (copies are member-wise).
#pragma once

#include <vector>

#include "core/Vec3.h"

namespace zelcore {
class CMeshTri;
}

namespace zelgame {

class CGeometryRegion3D {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CGeometryRegion3D() = default;
  CGeometryRegion3D(const CGeometryRegion3D&) = default;
  CGeometryRegion3D& operator=(const CGeometryRegion3D&) = default;

  // 0
  virtual bool Empty() const;
  // 1: takes the model's triangles; 0 (and nothing changed) for an empty model or one without
  // triangles, else 1. A model whose triangles cannot be read leaves the region empty.
  virtual int CreateRegion(zelcore::CMeshTri& model);
  // 2: false when the thinning holds this call back; otherwise true with a point (the origin for
  // an empty region).
  virtual bool GenPoint(Vec3& out);
  // 3: the reference area; 0, or one not above the total area, switches the thinning off.
  virtual void SetEtalonPloshad(float area);
  // 4: empties the region; the thinning values stay.
  virtual void Release();
  // 5
  virtual ~CGeometryRegion3D() = default;

  float GetTotalArea() const { return m_totalArea; }

 protected:
  // A triangle as its first corner and the two edges from it.
  struct STriangle {
    Vec3 a, ab, ac;
  };

  // The first triangle whose cumulative weight exceeds t; the last when none does.
  size_t FindTriangle(float t) const;

  std::vector<STriangle> m_triangles;
  std::vector<float> m_weights;
  float m_etalonRatio = 0.0f;
  float m_counter = 0.0f;
  float m_totalArea = 0.0f;
};

}  // namespace zelgame
