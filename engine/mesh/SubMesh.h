// zelcore::CSubMesh: one run of a mesh's triangles with its material and vertex buffers
// (stream 0 positions and normals, stream 1 texture coordinates when textured; a quad has
// positions only). Copies share the vertex buffers and textures. The vertex sources say where
// in the model file each buffer's count and data lie, so that the buffers can be made again
// from the file.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/Material.h"
#include "render/VertexBuffer.h"

namespace zelcore {

struct SVertexSource {
  // 1: the count found in the file is a triangle count (times 3 gives the vertices).
  uint32_t TriangleCount = 0;
  uint32_t CountPosition = 0;
  uint32_t DataPosition = 0;
};

class CSubMesh {
 public:
  CSubMesh() = default;
  CSubMesh(const CSubMesh&) = default;
  CSubMesh& operator=(const CSubMesh&) = default;
  virtual ~CSubMesh() = default;

  // Drops the material's texture handles, the vertex-buffer handles and the sources; the
  // material's colours and IDs and the counts stay. 0.
  HRESULT Release();
  void PushVertexBuffer(CVertexBuffer& buffer) { VertexBuffers.push_back(buffer); }
  // Stride of the first buffer; 0 without vertices or without buffers.
  unsigned GetStride() const;

  std::vector<SVertexSource> VertexSources;
  CMaterial Material;
  int32_t CountVertexSub = 0;
  int32_t CountFacesSub = 0;
  std::vector<CVertexBuffer> VertexBuffers;
};

}  // namespace zelcore
