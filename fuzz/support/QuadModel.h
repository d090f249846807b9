// The mesh model the fuzz targets put in their model files: a 20 by 10 rectangle of two
// triangles in the X/Z plane, its corner at the origin, in one sub-mesh.
#pragma once

#include <array>

#include "ModelDescription.h"

namespace moru_fuzz {

inline zelmodelfile::SModel QuadModel(const char* name) {
  zelmodelfile::SModel quad;
  quad.name = name;
  for (const auto& c : {std::array<float, 3>{0, 0, 0}, {20, 0, 0}, {0, 0, -10}, {20, 0, 0}, {20, 0, -10}, {0, 0, -10}}) {
    zelmodelfile::SModelVertex v;
    v.x = c[0], v.y = c[1], v.z = c[2];
    quad.vertices.push_back(v);
  }
  zelmodelfile::SModelSubMesh sub;
  sub.triangleCount = 2;
  quad.subMeshes = {sub};
  return quad;
}

}  // namespace moru_fuzz
