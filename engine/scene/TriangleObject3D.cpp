/*
 * Draws one model's triangles in a debug material, picks against them along an axis, and hands out
 * points from a region built on them. The loads end in LoadModel, which calls Release first; that
 * drops the old model and region and sets the debug material. CreateRegion therefore belongs after
 * a load, and GetPoint after CreateRegion. Drawing, picking and world-space region points all use
 * m_tempMatrix, so they agree on where the triangles are.
 */
#include "scene/TriangleObject3D.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "scene/OrthoPick.h"

namespace zelgame {

static const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\TriangleObject3D";

namespace {
const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }


// The alpha values are zero as well, so a caller has to set each colour it wants to show.
zelcore::SColorMaterial ZeroMaterial() {
  zelcore::SColorMaterial m;
  m.Diffuse = m.Ambient = m.Specular = m.Emissive = zelcore::SRGBColor(0, 0, 0, 0);
  m.Power = 0.0f;
  return m;
}

// The translucent white the triangles are shown in after a release.
zelcore::SColorMaterial DebugMaterial() {
  zelcore::SColorMaterial m = ZeroMaterial();
  m.Diffuse = zelcore::SRGBColor(1, 1, 1, 0.5f);
  m.Ambient = zelcore::SRGBColor(1, 1, 1, 1);
  return m;
}
}  // namespace

// Starts with the all-zero material; the translucent white arrives with the first Release, which
// LoadModel calls before loading.
CTriangleObject3D::CTriangleObject3D() : m_debugMaterial(ZeroMaterial()) {}

CTriangleObject3D::CTriangleObject3D(const CTriangleObject3D& other)
    : CBaseGeometryObject(other), m_model(other.m_model), m_region(other.m_region),
      m_debugMaterial(other.m_debugMaterial) {}

CTriangleObject3D& CTriangleObject3D::operator=(const CTriangleObject3D& other) {
  CBaseGeometryObject::operator=(other);
  m_model = other.m_model;
  m_region = other.m_region;
  m_debugMaterial = other.m_debugMaterial;
  return *this;
}

// The qualified name states which Release runs: during destruction a virtual call would not reach
// a derived class either.
CTriangleObject3D::~CTriangleObject3D() { CTriangleObject3D::Release(0); }

zelmath::AABBox3<float> CTriangleObject3D::GetAABBoxPr() { return m_model.GetBox(); }

// Returns 1 whatever the model handle reports.
int CTriangleObject3D::Load(uint32_t flags) {
  m_model.Load(flags);
  return 1;
}

int CTriangleObject3D::UnLoad(uint32_t flags) {
  m_model.UnLoad(flags);
  return 1;
}

// A null `file` means "use the element's FileName"; a non-null one is taken as it is, even when
// empty. A null element returns before LoadModel, so the object stays unchanged.
HRESULT CTriangleObject3D::LoadFrom(TiXmlElement* element, const wchar_t* file, uint32_t flags) {
  if (!element) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  const std::wstring fromElement = file ? L"" : Text(element->AttributeUpper(L"FileName"));
  const std::wstring model = Text(element->AttributeUpper(L"NameModel"));
  // Compared with 1 exactly, because LoadModel reports failure as 0 or as E_FAIL, and the latter
  // is nonzero too.
  return LoadModel(file ? file : fromElement.c_str(), model.c_str(), flags) == 1 ? 0 : E_FAIL;
}

// Text turns a null file into an empty one, so this form does not fall back to the element's
// FileName.
HRESULT CTriangleObject3D::Load(TiXmlElement* element, const wchar_t* file, uint32_t flags) {
  return LoadFrom(element, Text(file), flags);
}

HRESULT CTriangleObject3D::Load(TiXmlElement* element, uint32_t flags) { return LoadFrom(element, nullptr, flags); }

HRESULT CTriangleObject3D::Render() { return RenderEx(1, 1); }

HRESULT CTriangleObject3D::Update(float frameTime, CMouseCursor* cursor) {
  (void)frameTime;
  (void)cursor;
  return 0;
}

// `mode` goes to the geometry and to the model handle alike. The region is dropped as well, since
// it was built from the model being given back.
HRESULT CTriangleObject3D::Release(int mode) {
  m_debugMaterial = DebugMaterial();
  CBaseGeometryObject::Release(mode);
  m_model.Release(mode);
  m_region.Release();
  return 0;
}

// An empty model leaves just the base's reset in place.
void CTriangleObject3D::LoadTransformForMesh() {
  CBaseGeometryObject::LoadTransformForMesh();
  if (m_model.Empty()) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

int CTriangleObject3D::InRect(zelmath::Rect2<float> rect) { return BoxInRect(GetAABBox(1), rect); }

// 0x8 is the same bit as MODEL_LOAD_PLACEMENT.
void CTriangleObject3D::Placed(uint32_t flags) {
  if (!(flags & 0x8)) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

// Without a render system the object is left as it was; after a failed LoadMesh the old model and
// region are already gone.
int CTriangleObject3D::LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, Text(model), flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", Text(file), Text(model));
    return 0;
  }
  Placed(flags);
  return 1;
}

int CTriangleObject3D::LoadModel(const wchar_t* file, int number, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, number, flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NumberModel = %i.", Text(file), number);
    return 0;
  }
  Placed(flags);
  return 1;
}

// With `material` 0 the render system's current material stays in force. Neither visibility nor
// the 2D flag is consulted here, and a missing render system gives 0, not E_FAIL.
HRESULT CTriangleObject3D::RenderEx(int material, int renderRect) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  render->SetTransform(zelcore::ZEL_TS_WORLD, &m_tempMatrix);
  if (material) render->SetMaterial(&m_debugMaterial);
  return render->RenderMeshEx(m_model, renderRect);
}

// The three axes share one routine; the constant names the axis, and the result for it comes back
// through the reference.
int CTriangleObject3D::PickOrthoPointX(const Vec3& point, float& x, bool touch) {
  return PickOrthoTriangles(m_model, m_tempMatrix, PICK_DROP_X, point, touch, x);
}

// Takes the `touch` choice from the current input state; the Y and Z forms do the same.
int CTriangleObject3D::PickOrthoPointX(const Vec3& point, float& x) {
  return PickOrthoPointX(point, x, IsMouseTouchActive());
}

int CTriangleObject3D::PickOrthoPointY(const Vec3& point, float& y, bool touch) {
  return PickOrthoTriangles(m_model, m_tempMatrix, PICK_DROP_Y, point, touch, y);
}

int CTriangleObject3D::PickOrthoPointY(const Vec3& point, float& y) {
  return PickOrthoPointY(point, y, IsMouseTouchActive());
}

int CTriangleObject3D::PickOrthoPointZ(const Vec3& point, float& z, bool touch) {
  return PickOrthoTriangles(m_model, m_tempMatrix, PICK_DROP_Z, point, touch, z);
}

int CTriangleObject3D::PickOrthoPointZ(const Vec3& point, float& z) {
  return PickOrthoPointZ(point, z, IsMouseTouchActive());
}

// The region is built from the model alone, without the matrix, so moving the object later does
// not call for a rebuild.
void CTriangleObject3D::CreateRegion() { m_region.CreateRegion(m_model); }

bool CTriangleObject3D::GetPoint(Vec3& point, int world) {
  const bool given = m_region.GenPoint(point);
  // Applied even when no point was given, so check the result before using `point`. With a matrix
  // that only moves by (10, 0, 0), the model point (1, 2, 3) becomes (11, 2, 3).
  if (world) point = m_tempMatrix.TransformPoint(point);
  return given;
}

// Drops the region and keeps the model, so CreateRegion can be called again without a new load.
void CTriangleObject3D::ReleaseRegion() { m_region.Release(); }

}  // namespace zelgame
