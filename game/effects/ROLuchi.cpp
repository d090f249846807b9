/*
 * Draws one model whose opacity is driven by two independent drifts, one for the main picture and
 * one for an extra overlay pass. The XML Load reads the model and the ranges, then gives each
 * drift its key. Update moves both drifts on through Step and stores the results in m_currentAlpha
 * and m_currentOverlayAlpha; Render multiplies these by m_alphaFactor and draws. Without a model
 * the object remains usable but shows nothing.
 */
#include "effects/ROLuchi.h"

#include <new>
#include <string>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROLuchi";

namespace {

const size_t kMaxName = 49;
// Overlay drifts at or below this opacity are not drawn.
const float kVisibleOverlay = 0.01f;

zelgame::CPPValue<float> Range(float low, float high) {
  zelgame::CPPValue<float> value;
  value.Set(low, high, 0.0f, 1);
  return value;
}

}  // namespace

CROLuchi::CROLuchi() : zelgame::CBaseGeometryObject(0) {}

CROLuchi::~CROLuchi() {
  // Release drops just the model, so the drifts have to be released here separately.
  CROLuchi::Release(0);
  m_drift.Release();
  m_overlayDrift.Release();
}

zelmath::AABBox3<float> CROLuchi::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  // Widens the base box to take in the model, when there is one.
  if (m_model) zelmath::JoinAABBox(box, m_model->GetAABBox(2));
  return box;
}

int CROLuchi::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CROLuchi::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CROLuchi::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROLuchi::Load. Null xml element.");
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    // A name that is too long costs the model but not the load: the timings are still read and the
    // result is still 0.
    if (std::wstring(name).size() > kMaxName) {
      ZEL_LOG_WARNING("", kSource, L"CROLuchi::Load. Model name too long: %ls", name);
    } else {
      const wchar_t* file = element->AttributeUpper(L"FileModel");
      m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
      if (m_model && !m_model->LoadModel(file ? file : (path ? path : L""), name, flags | 0x8)) m_model.reset();
    }
  }
  // The main times double as defaults for the overlay, so they must be read before Time1Overlay
  // and Time2Overlay. Time1 = 2 alone gives 2 for both; adding Time1Overlay = 5 changes the
  // overlay's. The alpha values are not shared this way.
  if (element->QueryFloatAttributeUpper(L"Time1", &m_time1) == zelxml::TIXML_SUCCESS) m_time1Overlay = m_time1;
  if (element->QueryFloatAttributeUpper(L"Time2", &m_time2) == zelxml::TIXML_SUCCESS) m_time2Overlay = m_time2;
  element->QueryFloatAttributeUpper(L"Alpha1", &m_alpha1);
  element->QueryFloatAttributeUpper(L"Alpha2", &m_alpha2);
  element->QueryFloatAttributeUpper(L"Alpha1Overlay", &m_alpha1Overlay);
  element->QueryFloatAttributeUpper(L"Alpha2Overlay", &m_alpha2Overlay);
  element->QueryFloatAttributeUpper(L"Time1Overlay", &m_time1Overlay);
  element->QueryFloatAttributeUpper(L"Time2Overlay", &m_time2Overlay);
  if (m_model) {
    if (const wchar_t* material = element->AttributeUpper(L"Material")) {
      if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
        m_model->GetMesh().SetRenderSettings(0, render->GetRenderSettingsID(material));
      }
      m_model->SetRender2D(0);
    }
    element->QueryIntAttributeUpper(L"Overlay", &m_overlay);
    int smooth = 0;
    if (element->QueryIntAttributeUpper(L"Smooth", &smooth) == zelxml::TIXML_SUCCESS) {
      // Comes after the Material branch, so a given Smooth value replaces the 0 set there.
      m_model->SetRender2D(smooth);
      m_model->GetMesh().SetAllTypeSmooth(4);
    }
  }
  m_drift.AddKey(Range(m_time1, m_time2), Range(m_alpha1, m_alpha2), 1, 1);
  m_drift.SetLoopCount(-1);
  m_drift.Resize(1);
  m_overlayDrift.AddKey(Range(m_time1Overlay, m_time2Overlay), Range(m_alpha1Overlay, m_alpha2Overlay), 1, 1);
  m_overlayDrift.SetLoopCount(-1);
  m_overlayDrift.Resize(1);
  // Returns at once without a model or when the priority test fails, so the two opacities are read
  // from the drifts directly afterwards.
  Update(0.0f, nullptr);
  // The cursors begin at their end values, 0.
  m_currentAlpha = m_drift.Current(0);
  m_currentOverlayAlpha = m_overlayDrift.Current(0);
  return 0;
}

void CROLuchi::Step(CDrift& drift, float frameTime, float& current) {
  // Without keys, or once the drift has passed, the opacity keeps its last value.
  if (drift.KeyCount() == 0 || drift.Passed(0)) return;
  drift.Push(0, frameTime);
  // A result of -1 from Advance also leaves the opacity unchanged.
  if (drift.Advance(0) != -1) current = drift.Current(0);
}

HRESULT CROLuchi::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || !m_model) return 0;
  Step(m_drift, frameTime, m_currentAlpha);
  Step(m_overlayDrift, frameTime, m_currentOverlayAlpha);
  return 0;
}

void CROLuchi::DrawOverlay(float alpha) {
  // Uses m_model unchecked, so callers must have tested it. The depth-aware variant is chosen when
  // the render system has Z enabled globally.
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (render && render->GetGlobalZEnable()) {
    m_model->RenderAsOverlayZ(alpha);
  } else {
    m_model->RenderAsOverlay(alpha);
  }
}

HRESULT CROLuchi::Render() {
  if (!IsUpdateForPriority() || !m_model) return 0;
  // The threshold tests the drift's own opacity, before m_alphaFactor: an object faded to 0 still
  // makes this pass, with alpha 0. The pass comes before the main picture.
  if (m_currentOverlayAlpha > kVisibleOverlay) DrawOverlay(m_alphaFactor * m_currentOverlayAlpha);
  if (m_overlay == 0) {
    m_model->SetAlpha(m_alphaFactor * m_currentAlpha);
    m_model->Render();
    // The model goes back to full opacity after drawing, so the faded value lasts just for this
    // draw and is set again on the next.
    m_model->SetAlpha(1.0f);
  } else {
    // In overlay mode the opacity is passed as an argument, for example 0.5 * 0.8 = 0.4, and the
    // model's own alpha is not touched.
    DrawOverlay(m_alphaFactor * m_currentAlpha);
  }
  return 0;
}

HRESULT CROLuchi::Release(int mode) {
  (void)mode;
  // The drifts and their keys remain; the null model is what makes the other methods return early.
  m_model.reset();
  return 0;
}

void CROLuchi::SetAlpha(float alpha) {
  m_alphaFactor = alpha;
  // Applies the new factor to the model at once; Render works out the same product again from
  // m_alphaFactor. Overlay mode needs no such step.
  if (m_model && m_overlay == 0) m_model->SetAlpha(m_currentAlpha * alpha);
}

int CROLuchi::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CROLuchi::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // The model is drawn with its own matrix, so it has to receive this object's each time that
  // changes here.
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
