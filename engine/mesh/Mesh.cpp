// The mesh handle.
#include "mesh/Mesh.h"

#include "mesh/BaseMeshManager.h"

namespace zelcore {

// Implements a handle that keeps little itself and passes sub-mesh work to its manager under
// ID_Mesh. Copying goes through ShareInto, while Clone gives up the current record and lets the
// source's manager bind a new one. Load and UnLoad also keep two per-handle marks, one for vertex
// data and one for textures, and the manager is given their state with each request. CountRender
// and AlphaAll are carried over here by hand.
CMesh::CMesh(const CMesh& source) : CBaseMesh() {
  CountRender = source.CountRender;
  ShareInto(*this, source);
  AlphaAll = source.AlphaAll;
}

CMesh& CMesh::operator=(const CMesh& source) {
  if (&source == this) return *this;
  CountRender = source.CountRender;
  ShareInto(*this, source);
  AlphaAll = source.AlphaAll;
  return *this;
}

CMesh::~CMesh() {
  // The handle's own values return to their defaults before the record is given up; Release does
  // the same.
  CountRender = 1;
  AlphaAll = 1.0f;
  if (Manager) Manager->DeleteMesh(*this, 0);
}

int CMesh::Load(uint32_t flags) {
  if (!Manager) return 0;
  // Both marks are read before the lines below set them, so the manager sees whether this handle
  // already held each part. A second Load with the same flags passes false for those parts.
  Manager->LoadMesh(ID_Mesh, flags, !Loaded, !TextureLoaded);
  if (flags & MESH_LOAD_TEXTURES) TextureLoaded = 1;
  if (flags & MESH_LOAD_VERTEX) Loaded = 1;
  // 1 means only that there was a manager to ask.
  return 1;
}

int CMesh::UnLoad(uint32_t flags) {
  if (!Manager) return 0;
  // The marks go in as they stood before the call, and only the parts named in flags are cleared
  // after it.
  Manager->UnLoadMesh(ID_Mesh, flags, Loaded, TextureLoaded);
  if (flags & MESH_LOAD_TEXTURES) TextureLoaded = 0;
  if (flags & MESH_LOAD_VERTEX) Loaded = 0;
  return 1;
}

HRESULT CMesh::Release(int freeNow) {
  CountRender = 1;
  AlphaAll = 1.0f;
  return ReleaseShare(*this, freeNow);
}

HRESULT CMesh::Clone(const CMesh& source, uint32_t flags) {
  if (&source == this) return 0;
  CountRender = source.CountRender;
  // The old record is given up through this handle's own manager, which need not be the source's.
  if (Manager) Manager->DeleteMesh(*this, 0);
  if (!source.Manager) {
    ID_Mesh = -1;
    return 0;
  }
  const HRESULT result = source.Manager->CloneMesh(source, *this, flags);
  AlphaAll = source.AlphaAll;
  return result;
}

int CMesh::GetSubMeshCount() { return Manager ? Manager->GetSubMeshCount(ID_Mesh) : 0; }
HRESULT CMesh::GetSubMesh(int n, CSubMesh& out) { return Manager ? Manager->GetSubMesh(ID_Mesh, n, out) : E_FAIL; }
HRESULT CMesh::SetSubMesh(int n, const CSubMesh& sub) {
  return Manager ? Manager->SetSubMesh(ID_Mesh, n, sub) : E_FAIL;
}
HRESULT CMesh::AddSubMesh(const CSubMesh& sub) { return Manager ? Manager->AddSubMesh(ID_Mesh, sub) : E_FAIL; }
// -1 rather than 0 is the answer without a manager, matching the unset RenderSettingsID of a new
// CMaterial.
int CMesh::GetRenderSettings(int n) { return Manager ? Manager->GetRenderSettings(ID_Mesh, n) : -1; }
int CMesh::SetRenderSettings(int n, int id) { return Manager ? Manager->SetRenderSettings(ID_Mesh, n, id) : 0; }
int CMesh::GetTexture(int n, int index, CTexture& out) {
  return Manager ? Manager->GetTexture(ID_Mesh, n, index, out) : 0;
}
int CMesh::SetTexture(int n, int index, const CTexture& texture) {
  return Manager ? Manager->SetTexture(ID_Mesh, n, index, texture) : 0;
}
int CMesh::PushTexture(int n, const CTexture& texture) {
  return Manager ? Manager->PushTexture(ID_Mesh, n, texture) : 0;
}
int CMesh::PopTexture(int n) { return Manager ? Manager->PopTexture(ID_Mesh, n) : 0; }

SColorMaterial CMesh::GetD3DMaterial(int n) {
  if (Manager) return Manager->GetD3DMaterial(ID_Mesh, n);
  return CBaseMeshManager::ZeroMaterial();
}

int CMesh::SetD3DMaterial(int n, const SColorMaterial& m) {
  return Manager ? Manager->SetD3DMaterial(ID_Mesh, n, m) : 0;
}
int CMesh::SetAlphaMaterial(int n, float alpha) { return Manager ? Manager->SetAlphaMaterial(ID_Mesh, n, alpha) : 0; }
// This goes to the record by ID and does not write the handle's AlphaAll, which SetAlphaAll sets.
int CMesh::SetAlphaMaterialAll(float alpha) { return Manager ? Manager->SetAlphaAll(ID_Mesh, alpha) : 0; }
int CMesh::SetTypeSmooth(int n, uint32_t v) { return Manager ? Manager->SetTypeSmooth(ID_Mesh, n, v) : 0; }
int CMesh::SetAllTypeSmooth(uint32_t v) { return Manager ? Manager->SetAllTypeSmooth(ID_Mesh, v) : 0; }
uint32_t CMesh::GetTypeSmooth(int n) { return Manager ? Manager->GetTypeSmooth(ID_Mesh, n) : 0; }
bool CMesh::SetTextureClamp(int n, int v) { return Manager && Manager->SetTextureClamp(ID_Mesh, n, v); }
bool CMesh::SetAllTextureClamp(int v) { return Manager && Manager->SetAllTextureClamp(ID_Mesh, v); }
bool CMesh::GetTextureClamp(int n) { return Manager && Manager->GetTextureClamp(ID_Mesh, n); }

}  // namespace zelcore
