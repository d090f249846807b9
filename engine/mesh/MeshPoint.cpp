// The point-list handle.
#include "mesh/MeshPoint.h"

#include "mesh/BaseMeshManager.h"

namespace zelcore {

// Implements a handle on a point list whose queries are answered by the manager under ID_Mesh.
// Copies bind through ShareInto, and the destructor hands the share back. Load and UnLoad act only
// on the vertex flag and use Loaded to tell the manager whether this handle already holds the
// points.
CMeshPoint::CMeshPoint(const CMeshPoint& source) : CBaseMesh() {
  ShareInto(*this, source);
}

CMeshPoint& CMeshPoint::operator=(const CMeshPoint& source) {
  ShareInto(*this, source);
  return *this;
}

CMeshPoint::~CMeshPoint() {
  if (Manager) Manager->DeleteMesh(*this, 0);
}

int CMeshPoint::Load(uint32_t flags) {
  // A request without the vertex flag succeeds even with no manager, as there is nothing to do.
  if (!(flags & MESH_LOAD_VERTEX)) return 1;
  if (!Manager) return 0;
  Manager->LoadPointMesh(ID_Mesh, !Loaded);
  Loaded = 1;
  return 1;
}

int CMeshPoint::UnLoad(uint32_t flags) {
  if (!(flags & MESH_LOAD_VERTEX)) return 1;
  if (!Manager) return 0;
  // Loaded is passed before it is cleared, so the manager sees the state being given up.
  Manager->UnLoadPointMesh(ID_Mesh, Loaded);
  Loaded = 0;
  return 1;
}

HRESULT CMeshPoint::Release(int freeNow) { return ReleaseShare(*this, freeNow); }

zelmath::Vec3<float> CMeshPoint::GetPoint(unsigned n, bool transform) {
  return Manager ? Manager->GetPoint(ID_Mesh, n, transform) : zelmath::Vec3<float>();
}

void CMeshPoint::GetListPoint(std::vector<zelmath::Vec3<float>>& out, unsigned& count, bool transform) {
  if (Manager) Manager->GetListPoint(ID_Mesh, out, count, transform);
}

void CMeshPoint::GetListPoint(zelmath::Vec3<float>* out, unsigned& count, bool transform) {
  if (Manager) Manager->GetListPoint(ID_Mesh, out, count, transform);
}

HRESULT CMeshPoint::Clone(const CMeshPoint& source, uint32_t flags) {
  if (&source == this) return 0;
  // The self check above must come first, or this would give up the source's record.
  if (Manager) Manager->DeleteMesh(*this, 0);
  if (!source.Manager) {
    ID_Mesh = -1;
    return 0;
  }
  return source.Manager->CloneMesh(source, *this, flags);
}

}  // namespace zelcore
