// The sub-mesh.
#include "mesh/SubMesh.h"

namespace zelcore {

HRESULT CSubMesh::Release() {
  Material.Textures.clear();
  VertexBuffers.clear();
  VertexSources.clear();
  return 0;
}

unsigned CSubMesh::GetStride() const {
  // The count is tested too, so a sub-mesh that holds buffers but has CountVertexSub 0 still gives
  // 0.
  if (CountVertexSub == 0 || VertexBuffers.empty()) return 0;
  return VertexBuffers.front().GetSizeElement();
}

}  // namespace zelcore
