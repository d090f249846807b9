// The mesh manager's record queries: sub-meshes and their materials, the points and triangles
// of point and triangle lists, and the records the draw code reads.
#include "mesh/BaseMeshManager.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "mesh/MeshInfo.h"
#include "mesh/MeshTriInfo.h"
#include "platform/d3d9/D3D9Types.h"
#include "render/BaseRenderSystem.h"
#include "render/VertexBuffer.h"

namespace zelcore {

namespace {
const wchar_t kSource[] = L"..\\Core\\Source\\Render\\BaseMeshManager";
}  // namespace

// The returned pointer points into the record's SubMeshes vector, so callers use it at once and do
// not keep it: a later AddSubMesh may move the elements.
CSubMesh* CBaseMeshManager::SubMeshOf(int id, int number, const wchar_t* caller, const wchar_t* message,
                                      bool makePrivate) {
  SMeshInfo* r = MeshRecord(id, caller);
  if (!r) return nullptr;
  // With three sub-meshes the numbers 0 to 2 pass, while -1 and 3 are refused. An empty record
  // refuses every number.
  if (number < 0 || static_cast<size_t>(number) >= r->SubMeshes.size()) {
    // A null message makes an out-of-range number fail silently; SetTextureClamp relies on this.
    if (message) ZEL_LOG_ERROR("", kSource, message, id, number);
    return nullptr;
  }
  // Locking comes after the range check, so a call that fails leaves a shared record shared. The
  // address is taken only after LockMesh, and a record whose LockFlags is already non-zero is not
  // locked again.
  if (makePrivate && r->LockFlags == 0) LockMesh(id);
  return &r->SubMeshes[static_cast<size_t>(number)];
}

HRESULT CBaseMeshManager::GetSubMesh(int id, int number, CSubMesh& out) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetSubMesh", L"GetSubMesh. Invalid Number submesh. ID = %i Number = %i", false);
  if (!sub) return E_FAIL;
  out = *sub;
  m_records[static_cast<size_t>(id)]->Modified = 1;
  return 0;
}

HRESULT CBaseMeshManager::SetSubMesh(int id, int number, const CSubMesh& given) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetSubMesh", L"SetSubMesh. Invalid Number submesh. ID = %i Number = %i", true);
  if (!sub) return E_FAIL;
  // The caller may pass the very sub-mesh that is being replaced; assigning it to itself is
  // skipped, but the record is still marked and recounted below.
  if (sub != &given) *sub = given;
  // The downcast holds because SubMeshOf gives a non-null result only for a mesh record, which
  // MeshRecord has already checked.
  SMeshInfo* r = static_cast<SMeshInfo*>(m_records[static_cast<size_t>(id)]);
  r->Modified = 1;
  // Must follow the assignment, so that the totals are taken from the new sub-mesh and not from
  // the one it replaced.
  r->RecountTotals();
  return 0;
}

HRESULT CBaseMeshManager::AddSubMesh(int id, const CSubMesh& given) {
  SMeshInfo* r = MeshRecord(id, L"AddSubMesh");
  if (!r) return E_FAIL;
  // The list itself is about to change, so a record with creation word 0 is made private first, as
  // SubMeshOf does for setters that pass makePrivate.
  if (r->LockFlags == 0) LockMesh(id);
  // A copy first: `given` may be one of this record's own sub-meshes.
  const CSubMesh copy = given;
  // Growing the vector may reallocate it, which invalidates pointers and references to this
  // record's sub-meshes obtained earlier.
  r->SubMeshes.push_back(copy);
  r->Modified = 1;
  r->RecountTotals();
  return 0;
}

int CBaseMeshManager::GetSubMeshCount(int id) {
  SMeshInfo* r = MeshRecord(id, L"GetSubMeshCount");
  return r ? static_cast<int>(r->SubMeshes.size()) : 0;
}

int CBaseMeshManager::GetRenderSettings(int id, int number) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetRenderSettings",
                            L"GetRenderSettings. Invalid Number submesh. ID = %i Number = %i", false);
  // Failure gives -1 here, not the 0 that GetTypeSmooth and GetTexture return.
  return sub ? sub->Material.RenderSettingsID : -1;
}

int CBaseMeshManager::SetRenderSettings(int id, int number, int settings) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetRenderSettings",
                            L"SetRenderSettings. Invalid Number submesh. ID = %i Number = %i", true);
  if (!sub) return 0;
  sub->Material.RenderSettingsID = settings;
  return 1;
}

uint32_t CBaseMeshManager::GetTypeSmooth(int id, int number) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetTypeSmooth", L"GetTypeSmooth. Invalid Number submesh. ID = %i Number = %i",
                            false);
  // A failed lookup gives 0, which a caller cannot tell from a stored 0 except through the log.
  return sub ? sub->Material.TypeSmooth : 0;
}

int CBaseMeshManager::SetTypeSmooth(int id, int number, uint32_t value) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetTypeSmooth", L"SetTypeSmooth. Invalid Number submesh. ID = %i Number = %i",
                            false);
  if (!sub) return 0;
  sub->Material.TypeSmooth = value;
  return 1;
}

int CBaseMeshManager::SetAllTypeSmooth(int id, uint32_t value) {
  SMeshInfo* r = MeshRecord(id, L"SetAllTypeSmooth");
  if (!r) return 0;
  // A record without sub-meshes passes through the loop untouched and still reports 1; 0 means
  // only that the ID gave no mesh record.
  for (CSubMesh& sub : r->SubMeshes) sub.Material.TypeSmooth = value;
  return 1;
}

bool CBaseMeshManager::GetTextureClamp(int id, int number) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetTextureClamp",
                            L"GetTextureClamp. Invalid Number submesh. ID = %i Number = %i", false);
  // Only a stored 1 reads back as true. SetTextureClamp stores its int unchanged, so after setting
  // 2 this returns false.
  return sub && sub->Material.TextureClamp == 1;
}

bool CBaseMeshManager::SetTextureClamp(int id, int number, int value) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetTextureClamp", nullptr, false);
  if (!sub) return false;
  sub->Material.TextureClamp = value;
  return true;
}

bool CBaseMeshManager::SetAllTextureClamp(int id, int value) {
  SMeshInfo* r = MeshRecord(id, L"SetAllTextureClamp");
  if (!r) return false;
  for (CSubMesh& sub : r->SubMeshes) sub.Material.TextureClamp = value;
  return true;
}

int CBaseMeshManager::GetTexture(int id, int number, int index, CTexture& out) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetTexture", L"GetTexture. Invalid Number submesh. ID = %i Number = %i", false);
  return sub ? sub->Material.GetTexture(index, out) : 0;
}

int CBaseMeshManager::SetTexture(int id, int number, int index, const CTexture& texture) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetTexture", L"SetTexture. Invalid Number submesh. ID = %i Number = %i", true);
  // A 0 can come from the lookup or from the material refusing the index; only the lookup case is
  // logged here.
  return sub ? sub->Material.SetTexture(index, texture) : 0;
}

int CBaseMeshManager::PushTexture(int id, int number, const CTexture& texture) {
  CSubMesh* sub =
      SubMeshOf(id, number, L"PushTexture", L"PushTexture. Invalid Number submesh. ID = %i Number = %i", true);
  if (!sub) return 0;
  sub->Material.PushTexture(texture);
  return 1;
}

int CBaseMeshManager::PopTexture(int id, int number) {
  CSubMesh* sub = SubMeshOf(id, number, L"PopTexture", L"PopTexture. Invalid Number submesh. ID = %i Number = %i", true);
  if (!sub) return 0;
  sub->Material.PopTexture();
  return 1;
}

SColorMaterial CBaseMeshManager::GetD3DMaterial(int id, int number) {
  CSubMesh* sub = SubMeshOf(id, number, L"GetD3DMaterial",
                            L"GetD3DMaterial. Invalid Number submesh. ID = %i Number = %i", false);
  // The zero material is returned by value, so a caller always gets a fully set structure, even
  // for a bad ID or number.
  return sub ? sub->Material.ColorMaterial : ZeroMaterial();
}

int CBaseMeshManager::SetD3DMaterial(int id, int number, const SColorMaterial& material) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetD3DMaterial",
                            L"SetD3DMaterial. Invalid Number submesh. ID = %i Number = %i", true);
  if (!sub) return 0;
  sub->Material.ColorMaterial = material;
  return 1;
}

int CBaseMeshManager::SetAlphaMaterial(int id, int number, float alpha) {
  CSubMesh* sub = SubMeshOf(id, number, L"SetAlphaMaterial",
                            L"SetAlphaMaterial. Invalid Number submesh. ID = %i Number = %i", false);
  if (!sub) return 0;
  sub->Material.SetAlphaD3DMaterial(alpha);
  return 1;
}

int CBaseMeshManager::SetAlphaAll(int id, float alpha) {
  SMeshInfo* r = MeshRecord(id, L"SetAlphaAll");
  if (!r) return 0;
  for (CSubMesh& sub : r->SubMeshes) sub.Material.SetAlphaD3DMaterial(alpha);
  return 1;
}

// ---- points and triangles ----

CBaseMeshManager::Vec3 CBaseMeshManager::Transformed(const SBaseMeshInfo& record, const Vec3& p,
                                                     bool transform) const {
  // Callers can route every point through here and let the flag decide; without it the stored
  // coordinates come back unchanged.
  if (!transform) return p;
  const zelmath::Mat4<float>& m = record.Transform;
  // The point is a row vector with an implied w of 1, so the translation sits in the fourth row
  // (m30, m31, m32). With an identity matrix whose m30 is 10, the point (1, 2, 3) becomes (11, 2,
  // 3). No w is computed and nothing is divided by it, so a projection matrix would not work here.
  return Vec3(p.x * m.m00 + p.y * m.m10 + p.z * m.m20 + m.m30, p.x * m.m01 + p.y * m.m11 + p.z * m.m21 + m.m31,
              p.x * m.m02 + p.y * m.m12 + p.z * m.m22 + m.m32);
}

CBaseMeshManager::Vec3 CBaseMeshManager::GetPoint(int id, unsigned n, bool transform) {
  SMeshPointInfo* r = PointRecord(id, L"GetPoint");
  // CountPoint is signed, so it is tested for being positive before the cast, which would turn a
  // negative count into a huge limit. Points.size() is tested as well, because the count and the
  // vector are separate fields.
  if (!r || r->CountPoint <= 0 || n >= static_cast<unsigned>(r->CountPoint) || n >= r->Points.size()) return Vec3();
  return Transformed(*r, r->Points[n], transform);
}

void CBaseMeshManager::GetListPoint(int id, std::vector<Vec3>& out, unsigned& count, bool transform) {
  SMeshPointInfo* r = PointRecord(id, L"GetListPoint");
  if (!r || r->CountPoint <= 0 || r->Points.empty()) {
    count = 0;
    return;
  }
  // The vector is filled but never resized: its size is one of the limits, so an empty one yields
  // a count of 0. Asking for 10 points of a record with 8, into a vector of 5, writes 5 and sets
  // count to 5.
  count = std::min<size_t>({count, static_cast<size_t>(r->CountPoint), r->Points.size(), out.size()});
  for (unsigned i = 0; i < count; ++i) out[i] = Transformed(*r, r->Points[i], transform);
}

void CBaseMeshManager::GetListPoint(int id, Vec3* out, unsigned& count, bool transform) {
  SMeshPointInfo* r = PointRecord(id, L"GetListPoint");
  if (!out || !r || r->CountPoint <= 0 || r->Points.empty()) {
    count = 0;
    return;
  }
  // A raw pointer carries no size, so the caller must provide room for as many points as it asks
  // for in count.
  count = std::min<size_t>({count, static_cast<size_t>(r->CountPoint), r->Points.size()});
  for (unsigned i = 0; i < count; ++i) out[i] = Transformed(*r, r->Points[i], transform);
}

unsigned CBaseMeshManager::GetCountTri(int id) {
  SMeshTriInfo* r = TriRecord(id, L"GetCountTri");
  // This reports the CountTri field, whereas GetTri and GetListTri are bounded by the size of
  // Tris.
  return r && r->CountTri > 0 ? static_cast<unsigned>(r->CountTri) : 0;
}

namespace {
// The corners of one triangle; an index outside the points gives a zero corner.
zelmath::Triangle3<float> Corners(const SMeshTriInfo& r, const STriIndex& t) {
  // The index is checked for each corner separately, so one bad index leaves the other two corners
  // intact.
  const auto at = [&](uint16_t i) { return i < r.Points.size() ? r.Points[i] : zelmath::Vec3<float>(); };
  return zelmath::Triangle3<float>(at(t.a), at(t.b), at(t.c));
}
}  // namespace

CBaseMeshManager::Triangle3 CBaseMeshManager::GetTri(int id, unsigned n, bool transform) {
  SMeshTriInfo* r = TriRecord(id, L"GetTri");
  if (!r || n >= r->Tris.size()) return Triangle3();
  const Triangle3 t = Corners(*r, r->Tris[n]);
  // The transform is applied after the corners are resolved, so a zero corner standing in for a
  // bad index is moved too and ends up at the transform's translation.
  return Triangle3(Transformed(*r, t.a, transform), Transformed(*r, t.b, transform), Transformed(*r, t.c, transform));
}

void CBaseMeshManager::GetListTri(int id, std::vector<Triangle3>& out, unsigned& count, bool transform) {
  SMeshTriInfo* r = TriRecord(id, L"GetListTri");
  if (!r) {
    count = 0;
    return;
  }
  // As in the vector form of GetListPoint, the caller sizes the vector beforehand. An empty Tris
  // needs no test of its own, since the minimum is then 0.
  count = std::min<size_t>({count, r->Tris.size(), out.size()});
  for (unsigned i = 0; i < count; ++i) {
    const Triangle3 t = Corners(*r, r->Tris[i]);
    out[i] = Triangle3(Transformed(*r, t.a, transform), Transformed(*r, t.b, transform), Transformed(*r, t.c, transform));
  }
}

void CBaseMeshManager::GetListTri(int id, Triangle3* out, unsigned& count, bool transform) {
  SMeshTriInfo* r = TriRecord(id, L"GetListTri");
  if (!r || !out) {
    count = 0;
    return;
  }
  // Here the caller's count is the only statement of how much room the array has.
  count = std::min<size_t>(count, r->Tris.size());
  for (unsigned i = 0; i < count; ++i) {
    const Triangle3 t = Corners(*r, r->Tris[i]);
    out[i] = Triangle3(Transformed(*r, t.a, transform), Transformed(*r, t.b, transform), Transformed(*r, t.c, transform));
  }
}

// ---- what the draw code reads ----

SBaseMeshInfo* CBaseMeshManager::GetMeshPoint(int id) {
  return IsValidMeshID(id, L"GetMeshPoint") ? m_records[static_cast<size_t>(id)] : nullptr;
}

SMeshTriInfo* CBaseMeshManager::GetMeshTriPointForRender(int id) {
  if (!IsValidMeshID(id, L"GetMeshTriPointForRender")) return nullptr;
  // A valid ID may name a mesh or a plain point list; the cast then gives null and the call fails
  // with a log entry.
  SMeshTriInfo* r = dynamic_cast<SMeshTriInfo*>(m_records[static_cast<size_t>(id)]);
  if (!r) {
    return ZEL_FAIL(nullptr, "", kSource, L"CBaseMeshManager. GetMeshTriPointForRender. Invalid ID_Mesh = %i error dynamic_cast.", id);
  }
  // An existing buffer is reused as it is, without comparing it with the current points. The
  // record is also returned when there is nothing to draw, so a non-null result does not promise a
  // RenderBuffer.
  if (r->Tris.empty() || r->RenderBuffer || r->Points.empty()) return r;
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  CVertexBuffer* buffer = new CVertexBuffer();
  // A triangle takes 36 bytes: three corners of three 4-byte floats. Two triangles need 72 bytes,
  // and the stride of 12 passed below is one corner.
  const unsigned bytes = static_cast<unsigned>(r->Tris.size() * 36);
  // The null test comes first, so a missing render system is never called and ends in the same
  // failure branch.
  if (!render || FAILED(render->CreateVertexBuffer(bytes, 12, D3D_USAGE_SYSTEM_COPY, D3DFVF_XYZ, nullptr, *buffer))) {
    ZEL_LOG_ERROR("", kSource, L"CBaseMeshManager. GetMeshTriPointForRender. Create vertex buffer for render triangles.");
    // The record has not taken the buffer yet, so it is freed here. RenderBuffer stays null, and
    // the next call tries again.
    delete buffer;
    return r;
  }
  void* data = nullptr;
  if (!buffer->Lock(&data, 0) || !data) {
    ZEL_LOG_ERROR("", kSource, L"CBaseMeshManager. GetMeshTriPointForRender. Lock vertex for render triangles.");
  } else {
    float* out = static_cast<float*>(data);
    // Corners are written out in full, without an index buffer, so shared points repeat. Triangle
    // i fills floats 9i to 9i + 8, which matches the allocated size exactly. The record's
    // Transform is not applied; the buffer holds the stored coordinates.
    for (const STriIndex& t : r->Tris) {
      const Triangle3 c = Corners(*r, t);
      for (const Vec3* p : {&c.a, &c.b, &c.c}) {
        *out++ = p->x;
        *out++ = p->y;
        *out++ = p->z;
      }
    }
    if (!buffer->Unlock()) {
      ZEL_LOG_ERROR("", kSource, L"CBaseMeshManager. GetMeshTriPointForRender. Unlock vertex for render triangles.");
    }
  }
  // From here the record holds the buffer, and later calls return early with it.
  r->RenderBuffer = buffer;
  return r;
}

void CBaseMeshManager::ClearMeshTempInfoForRender(int id) {
  if (!IsValidMeshID(id, L"ClearMeshTempInfoForRender")) return;
  // No cast is made, so this accepts any kind of record; the record itself decides what it drops.
  m_records[static_cast<size_t>(id)]->ClearTempForRender();
}

}  // namespace zelcore
