/*
 * Shows content through a fixed view rectangle and shifts it by scroll fractions. LoadProperty
 * reads a spline whose points give the view and content rectangles, and up to four edge models.
 * SetScrollX and SetScrollZ turn a fraction into m_scrollOffset, from which PlaceChildren
 * positions the children. Update reaches the children only while the cursor is inside the view,
 * and the edge models follow the area's world matrix whenever it is set or rebuilt.
 */
#include "widgets/GUIScrollableArea.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUIExtention\\GUIScrollableArea";
// The order fixes the indices of m_alpha and GetAlphaModel: 0 top, 1 bottom, 2 left, 3 right.
const char* const kAlphaNames[4] = {"AlphaTop", "AlphaBottom", "AlphaLeft", "AlphaRight"};

// The area lies in the x-z plane: z serves as the vertical coordinate and y is dropped.
zelmath::Rect2<float> Corners(const CGUIBaseObject::Vec3& a, const CGUIBaseObject::Vec3& b) {
  return zelmath::Rect2<float>(a.x, a.z, b.x, b.z);
}

}  // namespace

CGUIScrollableArea::CGUIScrollableArea(CGUIBaseObject* parent) : CGUIForm(parent) {}

CGUIScrollableArea::~CGUIScrollableArea() { DeleteOwned(); }

// Pointers are reset after deletion because LoadProperty calls this before each load and the
// destructor calls it again.
void CGUIScrollableArea::DeleteOwned() {
  delete m_posSizeSpline;
  m_posSizeSpline = nullptr;
  for (CStaticObject3D*& model : m_alpha) {
    delete model;
    model = nullptr;
  }
}

// Null for an index outside 0 to 3, and also for an edge whose model was not loaded.
CStaticObject3D* CGUIScrollableArea::GetAlphaModel(int edge) const {
  return edge >= 0 && edge < 4 ? m_alpha[edge] : nullptr;
}

// Searches direct children only and returns the first match. The tag is compared without regard to
// case, the name exactly; elements without a name are passed over.
TiXmlElement* CGUIScrollableArea::FindComponent(TiXmlElement* element, const char* tag, const char* name) {
  if (!element) return nullptr;
  for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (!child->Value() || !zelxml::CXmlName::EqualIgnoringCase(child->Value(), tag)) continue;
    const char* own = child->Attribute("Name");
    if (own && std::strcmp(own, name) == 0) return child;
  }
  return nullptr;
}

CGUIBaseObject* CGUIScrollableArea::MakeGUIElement(TiXmlElement* element, int root, uint32_t flags) {
  return CGUIForm::MakeGUIElement(element, root, flags);
}

// The base properties load first, and a null element returns before anything owned is released. A
// missing spline entry makes the result E_FAIL, while missing edge models do not change it.
HRESULT CGUIScrollableArea::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  HRESULT result = CGUIForm::LoadProperty(element, root, flags);
  if (!element) return result;
  DeleteOwned();
  m_alphaModelMissing = false;
  TiXmlElement* spline = FindComponent(element, "Spline", "PosSizeSpline");
  const wchar_t* splineFile = spline ? spline->AttributeUpper(L"FileName") : nullptr;
  const wchar_t* splineModel = spline ? spline->AttributeUpper(L"ModelName") : nullptr;
  if (splineFile && splineModel) {
    m_posSizeSpline = new CPointObject3D();
    if (!m_posSizeSpline->LoadModel(splineFile, splineModel, 1u)) {
      ZEL_LOG_ERROR("", kSource, L"GUIScrolleble initialization, Spline load.");
      delete m_posSizeSpline;
      m_posSizeSpline = nullptr;
    }
  } else {
    ZEL_LOG_ERROR("", kSource, L"Spline load.");
    result = E_FAIL;
  }
  int loaded = 0;
  for (int edge = 0; edge < 4; ++edge) {
    TiXmlElement* model = FindComponent(element, "Model", kAlphaNames[edge]);
    const wchar_t* file = model ? model->AttributeUpper(L"FileName") : nullptr;
    const wchar_t* name = model ? model->AttributeUpper(L"ModelName") : nullptr;
    if (!file || !name) {
      // Marks an edge that has no complete entry in the XML; its slot stays null, which the loops
      // over m_alpha allow for.
      m_alphaModelMissing = true;
      continue;
    }
    m_alpha[edge] = new CStaticObject3D();
    if (!m_alpha[edge]->LoadModel(file, name, 0x10009u)) {
      ZEL_LOG_ERROR("", kSource, L"GUIScrolleble initialization, alpha model load.");
      delete m_alpha[edge];
      m_alpha[edge] = nullptr;
      continue;
    }
    ++loaded;
  }
  if (!loaded) ZEL_LOG_ERROR("", kSource, L"All alpha model is NULL.");
  // Point 0 is the corner both rectangles share, point 1 the opposite corner of the view and point
  // 2 that of the content. With fewer than three points the origin and rectangles keep their
  // earlier values.
  if (m_posSizeSpline && m_posSizeSpline->GetCountPoint() >= 3) {
    m_origin = m_posSizeSpline->GetPoint(0, false);
    m_viewRect = Corners(m_origin, m_posSizeSpline->GetPoint(1, false));
    m_contentRect = Corners(m_origin, m_posSizeSpline->GetPoint(2, false));
  } else {
    ZEL_LOG_ERROR("", kSource, L"GUIScrolleble initialization.");
  }
  // The children keep their own layout in their support points, all at the origin.
  CGUIBaseObject::KorectOpornPoint(2, m_origin, 0);
  // The models have just been created, so they are given the area's present matrix here rather
  // than at its next change.
  const Mat4 world = GetWorldMatrix3D();
  for (CStaticObject3D* model : m_alpha)
    if (model) model->SetWorldMatrix3D(world);
  return result;
}

// Puts all children on one and the same point. Children placed separately, like the row of
// CGUIScrollView, would end up stacked.
void CGUIScrollableArea::PlaceChildren() {
  const Vec3 at = m_origin + m_scrollOffset;
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetPosition3D(at);
}

// The fraction is limited to 0 to 1 and scales the part of the content that exceeds the view:
// content 250 wide in a view of 100 at 0.5 gives an offset of 75. Content narrower than the view
// gives 0. The z offset is kept.
void CGUIScrollableArea::SetScrollX(float fraction) {
  m_scrollX = std::min(1.0f, std::max(0.0f, fraction));
  m_scrollOffset.x = std::max(m_contentRect.width - m_viewRect.width, 0.0f) * m_scrollX;
  PlaceChildren();
}

void CGUIScrollableArea::SetScrollZ(float fraction) {
  m_scrollZ = std::min(1.0f, std::max(0.0f, fraction));
  m_scrollOffset.z = std::max(m_contentRect.height - m_viewRect.height, 0.0f) * m_scrollZ;
  PlaceChildren();
}

// Without a cursor, or with it outside the view, the base is not updated and m_event keeps its old
// value, which is why CGUIScrollView clears it first. The borders count as inside.
HRESULT CGUIScrollableArea::Update(float frameTime, CMouseCursor* cursor) {
  if (!cursor) return 0;
  const zelmath::Vec3<float> c = cursor->GetPosition3D(2);
  if (c.x < m_viewRect.left || c.x > m_viewRect.right || c.z < m_viewRect.bottom || c.z > m_viewRect.top) return 0;
  return CGUIBaseObject::Update(frameTime, cursor);
}

HRESULT CGUIScrollableArea::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // The depth setting is pushed here and popped after the children are drawn; the two calls must
  // stay paired, so a return between them would leave it in force.
  if (render) render->SetGlobalZEnable(1, true);
  for (CStaticObject3D* model : m_alpha)
    if (model) model->RenderTruncateTexture();
  const HRESULT result = CGUIBaseObject::Render();
  if (render) render->PopGlobalZEnable();
  return result;
}

// The edge models are not in m_children, so the matrix is handed to them separately. It is read
// back from the area after being set, so they get what the area really holds.
void CGUIScrollableArea::SetWorldMatrix3D(const Mat4& world) {
  CBaseGeometryObject::SetWorldMatrix3D(world);
  const Mat4 own = GetWorldMatrix3D();
  for (CStaticObject3D* model : m_alpha)
    if (model) model->SetWorldMatrix3D(own);
}

// The matrix is read after the base call, so the models get the one that call leaves behind.
void CGUIScrollableArea::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  const Mat4 own = GetWorldMatrix3D();
  for (CStaticObject3D* model : m_alpha)
    if (model) model->SetWorldMatrix3D(own);
}

}  // namespace zelgame
