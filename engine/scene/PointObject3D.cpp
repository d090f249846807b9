/*
 * Wraps a point mesh handle as a scene object that draws nothing. Both LoadModel variants swap the
 * handle's content and may then take the placement from the model, and the point getters read
 * model coordinates from the handle and apply the object's own m_tempMatrix when world coordinates
 * are asked for. Emptiness of the handle is what the count and list getters go by.
 */
#include "scene/PointObject3D.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

static const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\PointObject3D";

namespace {
// Turns a missing attribute or null argument into an empty string, since building a std::wstring
// from null or printing null with %ls is undefined.
const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

}  // namespace

// The base must be named here, because a hand-written copy constructor would otherwise
// default-construct it and lose the placement.
CPointObject3D::CPointObject3D(const CPointObject3D& other) : CBaseGeometryObject(other), m_model(other.m_model) {}

CPointObject3D& CPointObject3D::operator=(const CPointObject3D& other) {
  CBaseGeometryObject::operator=(other);
  m_model = other.m_model;
  return *this;
}

CPointObject3D::~CPointObject3D() { m_model.Release(0); }

zelmath::AABBox3<float> CPointObject3D::GetAABBoxPr() { return m_model.GetBox(); }

// The handle's own result is not passed on, so 1 does not prove that points are present.
int CPointObject3D::Load(uint32_t flags) {
  m_model.Load(flags);
  return 1;
}

int CPointObject3D::UnLoad(uint32_t flags) {
  m_model.UnLoad(flags);
  return 1;
}

HRESULT CPointObject3D::Load(TiXmlElement* element, uint32_t flags) {
  if (!element) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  // A missing attribute is not rejected here; it reaches LoadModel as an empty string, and the
  // outcome of the mesh load decides.
  const std::wstring file = Text(element->AttributeUpper(L"FileName"));
  const std::wstring model = Text(element->AttributeUpper(L"NameModel"));
  // Only a loaded model is success: LoadModel's own E_FAIL (no render system) is a failure too.
  return LoadModel(file.c_str(), model.c_str(), flags) == 1 ? 0 : E_FAIL;
}

HRESULT CPointObject3D::Render() { return 0; }

HRESULT CPointObject3D::Update(float frameTime, CMouseCursor* cursor) {
  (void)frameTime;
  (void)cursor;
  return 0;
}

HRESULT CPointObject3D::Release(int mode) {
  m_model.Release(mode);
  return 0;
}

// The order matters: the base reset runs first and the model's transform then replaces its result.
// Without points the base's result stands.
void CPointObject3D::LoadTransformForMesh() {
  CBaseGeometryObject::LoadTransformForMesh();
  if (m_model.Empty()) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

// Needs no emptiness test, as both callers get here only after LoadMesh succeeded.
void CPointObject3D::Placed(uint32_t flags) {
  if (!(flags & 0x8)) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

// Three results are possible, and E_FAIL is nonzero, so callers must compare with 1 instead of
// testing for true.
int CPointObject3D::LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  // Released only once a render system is known, so without one the old points survive. After this
  // line they are given up, even if the new load fails.
  m_model.Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, Text(model), flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", Text(file), Text(model));
    return 0;
  }
  Placed(flags);
  return 1;
}

int CPointObject3D::LoadModel(const wchar_t* file, int number, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  // Same order as in the named variant: the old points go before the load is tried and do not come
  // back if it fails.
  m_model.Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, number, flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NumberModel = %i.", Text(file), number);
    return 0;
  }
  Placed(flags);
  return 1;
}

// An emptied handle may still hold the count of the list it had.
int CPointObject3D::GetCountPoint() { return m_model.Empty() ? 0 : m_model.GetCountPoint(); }

CPointObject3D::Vec3 CPointObject3D::GetPoint(uint32_t index, bool world) {
  // Asks the handle for model coordinates in both cases, so that the world position follows the
  // object's current matrix.
  const Vec3 p = m_model.GetPoint(index, false);
  return world ? m_tempMatrix.TransformPoint(p) : p;
}

void CPointObject3D::GetListPoint(std::vector<Vec3>& points, uint32_t& count, bool world) {
  if (m_model.Empty()) {
    count = 0;
    return;
  }
  // The handle takes its count by reference as unsigned, so a local variable carries it in and out
  // of the uint32_t parameter.
  unsigned n = count;
  m_model.GetListPoint(points, n, false);
  count = n;
  if (world) {
    // Bounded by the vector's size as well as the count, so a short list is not overrun while
    // transforming.
    for (uint32_t i = 0; i < count && i < points.size(); ++i) points[i] = m_tempMatrix.TransformPoint(points[i]);
  }
}

void CPointObject3D::GetListPoint(Vec3* points, uint32_t& count, bool world) {
  if (!points || m_model.Empty()) {
    count = 0;
    return;
  }
  unsigned n = count;
  m_model.GetListPoint(points, n, false);
  count = n;
  if (world) {
    // A raw array carries no size, so the returned count is the only bound here; on entry the
    // caller must pass no more than the room it has.
    for (uint32_t i = 0; i < count; ++i) points[i] = m_tempMatrix.TransformPoint(points[i]);
  }
}

}  // namespace zelgame
