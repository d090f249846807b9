// The triangle-list handle.
#include "mesh/MeshTri.h"

#include "mesh/BaseMeshManager.h"

namespace zelcore {

// Gives the point handle a triangle form, with the manager building the answers from ID_Mesh. The
// copy constructor starts the base with SNoShare so that only the ShareInto call here binds the
// record, and assignment likewise skips the base operator. Loading and unloading go to the
// manager's triangle calls instead of the point ones.
CMeshTri::CMeshTri(const CMeshTri& source) : CMeshPoint(SNoShare{}) {
  ShareInto(*this, source);
}

CMeshTri& CMeshTri::operator=(const CMeshTri& source) {
  ShareInto(*this, source);
  return *this;
}

CMeshTri::~CMeshTri() {
  if (Manager) Manager->DeleteMesh(*this, 0);
}

int CMeshTri::Load(uint32_t flags) {
  if (!(flags & MESH_LOAD_VERTEX)) return 1;
  if (!Manager) return 0;
  Manager->LoadTriMesh(ID_Mesh, !Loaded);
  Loaded = 1;
  return 1;
}

int CMeshTri::UnLoad(uint32_t flags) {
  // A handle that is not loaded returns 1 before the manager is looked at, so unloading twice is
  // harmless to the manager's record.
  if (!(flags & MESH_LOAD_VERTEX) || !Loaded) return 1;
  if (!Manager) return 0;
  Manager->UnLoadTriMesh(ID_Mesh, Loaded);
  Loaded = 0;
  return 1;
}

HRESULT CMeshTri::Release(int freeNow) { return ReleaseShare(*this, freeNow); }

HRESULT CMeshTri::Clone(const CMeshPoint& source, uint32_t flags) {
  // A triangle list passed as a CMeshPoint is found by its run-time type and cloned in triangle
  // form; a plain point list takes the base path.
  if (const CMeshTri* tri = dynamic_cast<const CMeshTri*>(&source)) return Clone(*tri, flags);
  return CMeshPoint::Clone(source, flags);
}

HRESULT CMeshTri::Clone(const CMeshTri& source, uint32_t flags) {
  if (&source == this) return 0;
  if (Manager) Manager->DeleteMesh(*this, 0);
  if (!source.Manager) {
    ID_Mesh = -1;
    return 0;
  }
  return source.Manager->CloneMesh(source, *this, flags);
}

unsigned CMeshTri::GetCountTri() { return Manager ? Manager->GetCountTri(ID_Mesh) : 0; }

void CMeshTri::GetListTri(std::vector<zelmath::Triangle3<float>>& out, unsigned& count, bool transform) {
  // Without a manager, both out and count stay as the caller set them.
  if (Manager) Manager->GetListTri(ID_Mesh, out, count, transform);
}

void CMeshTri::GetListTri(zelmath::Triangle3<float>* out, unsigned& count, bool transform) {
  if (Manager) Manager->GetListTri(ID_Mesh, out, count, transform);
}

zelmath::Triangle3<float> CMeshTri::GetTri(unsigned n, bool transform) {
  return Manager ? Manager->GetTri(ID_Mesh, n, transform) : zelmath::Triangle3<float>();
}

}  // namespace zelcore
