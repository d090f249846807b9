// The mesh record.
#include "mesh/MeshInfo.h"

#include "mesh/BaseMeshManager.h"

namespace zelcore {

// Keeps a mesh's sub-meshes and their totals, and applies whole-mesh operations by walking the
// sub-mesh list. Dropping vertex data leaves the list standing, whereas ClearData removes the
// sub-meshes themselves. CopyFrom rebuilds the list from another record, sharing or duplicating
// buffers and textures by flag.
void SMeshInfo::ClearData() {
  for (CSubMesh& sub : SubMeshes) sub.Release();
  SubMeshes.clear();
}

void SMeshInfo::UnLoadVertex() {
  for (CSubMesh& sub : SubMeshes) {
    // The released buffers stay in the vector, so their number and the sub-mesh counts are kept.
    for (CVertexBuffer& buffer : sub.VertexBuffers) buffer.Release(0);
  }
}

SMeshInfo::~SMeshInfo() { ClearData(); }

void SMeshInfo::CopyFrom(const SMeshInfo& from, uint32_t flags) {
  // ClearData below would otherwise destroy the very data to be copied.
  if (&from == this) return;
  ClearData();
  CopyInfo(&from, flags);
  CountVertex = from.CountVertex;
  CountFaces = from.CountFaces;
  // A positive value becomes 1 whatever its size: 3 gives 1, while 0 and -1 pass unchanged.
  iLoadTexture = from.iLoadTexture > 0 ? 1 : from.iLoadTexture;
  SubMeshes.resize(from.SubMeshes.size());
  for (size_t i = 0; i < from.SubMeshes.size(); ++i) {
    const CSubMesh& source = from.SubMeshes[i];
    CSubMesh& target = SubMeshes[i];
    target.CountFacesSub = source.CountFacesSub;
    target.Material.Clone(source.Material, flags);
    target.VertexSources = source.VertexSources;
    target.VertexBuffers.clear();
    target.VertexBuffers.resize(source.VertexBuffers.size());
    for (size_t b = 0; b < source.VertexBuffers.size(); ++b) {
      // Tested apart from the texture flag, so a copy can own its vertices and still share
      // textures.
      if (flags & MESH_CLONE_OWN_VERTICES) {
        // Clone takes a non-const source; it only reads it.
        target.VertexBuffers[b].Clone(const_cast<CVertexBuffer&>(source.VertexBuffers[b]));
      } else {
        target.VertexBuffers[b] = source.VertexBuffers[b];
      }
    }
    target.CountVertexSub = source.CountVertexSub;
  }
}

void SMeshInfo::LoadTextures(uint32_t flags) {
  for (CSubMesh& sub : SubMeshes) sub.Material.LoadTextures(flags);
}

void SMeshInfo::UnLoadTextures(uint32_t flags) {
  for (CSubMesh& sub : SubMeshes) sub.Material.UnLoadTextures(flags);
}

void SMeshInfo::RecountTotals() {
  uint32_t vertices = 0, faces = 0;
  for (const CSubMesh& sub : SubMeshes) {
    // Sub-meshes of 100 and 50 vertices give 150; an empty list gives 0.
    vertices += static_cast<uint32_t>(sub.CountVertexSub);
    faces += static_cast<uint32_t>(sub.CountFacesSub);
  }
  CountVertex = vertices;
  CountFaces = faces;
}

}  // namespace zelcore
