// The two-mesh model file the mesh loader's and the model file writer's tests read: "Lamp",
// 15 vertices in sub-meshes of 2 triangles (untextured) and 3 (textured "lamp.jpg"), and
// "Post", 3 vertices without sub-mesh entries and a box of its own. Each test adds the fields
// it looks at (header only: the programs that use it link the model file tool's library).
#pragma once

#include <array>

#include "ModelDescription.h"

namespace moru_test {

inline zelmodelfile::SModel LampModel() {
  zelmodelfile::SModel lamp;
  lamp.name = "Lamp";
  lamp.transform[12] = 10;
  for (int i = 0; i < 15; ++i) {
    const float f = static_cast<float>(i);
    lamp.vertices.push_back({f, f + 0.5f, -f, 0, 1, 0, f * 0.1f, 1 - f * 0.1f});
  }
  zelmodelfile::SModelSubMesh first;
  first.diffuse = {0.2f, 0.4f, 0.6f, 0.5f};
  first.power = 8;
  first.flags = zelmodelfile::SUBMESH_SMOOTH | zelmodelfile::SUBMESH_DIFFUSE_ALPHA;
  first.triangleCount = 2;
  zelmodelfile::SModelSubMesh second;
  second.flags = zelmodelfile::SUBMESH_NO_CLAMP;
  second.triangleCount = 3;
  second.texture = "lamp.jpg";
  lamp.subMeshes = {first, second};
  return lamp;
}

inline zelmodelfile::SModel PostModel() {
  zelmodelfile::SModel post;
  post.name = "Post";
  post.vertices = {{0, 0, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 1}, {1, 1, 0, 0, 0, -1, 1, 1}};
  post.box = std::array<float, 6>{-1, -2, -3, 4, 5, 6};
  return post;
}

}  // namespace moru_test
