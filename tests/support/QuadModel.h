// Model descriptions for the model file writer, shared by the tests that draw GUI elements from
// mesh files (header only: the programs that use it link the model file tool's library).
#pragma once

#include <string>

#include "ModelDescription.h"

namespace moru_test {

// A textured rectangle in the X/Z plane from (left, top) to (right, bottom) in world units, its
// normal up and its picture `texture` stretched over it once.
inline zelmodelfile::SModel WorldQuadModel(const std::string& name, const std::string& texture, float left, float top,
                                           float right, float bottom) {
  zelmodelfile::SModel model;
  model.name = name;
  const float corners[6][4] = {{left, top, 0, 0},    {right, top, 1, 0},    {right, bottom, 1, 1},
                               {left, top, 0, 0},    {right, bottom, 1, 1}, {left, bottom, 0, 1}};
  for (const auto& c : corners) {
    zelmodelfile::SModelVertex v;
    v.x = c[0];
    v.z = c[1];
    v.ny = 1;
    v.u = c[2];
    v.v = c[3];
    model.vertices.push_back(v);
  }
  zelmodelfile::SModelSubMesh sub;
  sub.triangleCount = 2;
  sub.texture = texture;
  model.subMeshes.push_back(sub);
  return model;
}

}  // namespace moru_test
