// zelcore::SMeshInfo: the record of a mesh: its sub-meshes (material and vertex buffers each)
// and totals. UnLoadVertex drops the vertex buffers but keeps the sub-meshes and their vertex
// sources, so that the loader can make the buffers again from the model file.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/BaseMeshInfo.h"
#include "mesh/SubMesh.h"

namespace zelcore {

struct SMeshInfo : SBaseMeshInfo {
  void ClearData() override;
  void UnLoadVertex() override;
  void ClearTempForRender() override {}
  ~SMeshInfo() override;
  // An own copy of `from`: vertex buffers copied with flag 0x100, textures with 0x20000, else
  // shared.
  virtual void CopyFrom(const SMeshInfo& from, uint32_t flags);
  virtual void LoadTextures(uint32_t flags);
  virtual void UnLoadTextures(uint32_t flags);
  // CountVertex and CountFaces as the sums over the sub-meshes.
  void RecountTotals();

  uint32_t CountVertex = 0;
  uint32_t CountFaces = 0;
  std::vector<CSubMesh> SubMeshes;
  int32_t iLoadTexture = 0;
};

}  // namespace zelcore
