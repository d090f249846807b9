/*
 * Draws one model with its texture shifted by an offset that grows over time. Load moves the
 * model's placement onto this object, so UpdateTempMatrix can hand the finished world matrix down
 * to the model. Update advances the offset only while m_play is 1. Draw puts the offset on the
 * render system, draws the model plainly or as overlay passes, and then takes the offset off
 * again.
 */
#include "effects/ROMoveTexture.h"

#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROMoveTexture";

namespace {

// Stage 0's texture transform.
const DWORD kTexture0Transform = 16;

// At most one unit comes off per call: 1.25 becomes 0.25, -1.25 becomes -0.25, and exactly 1
// stays. On a repeating texture a whole unit is invisible, so the wrap causes no jump.
float Wrap(float offset) {
  if (offset > 1.0f) offset -= 1.0f;
  if (offset < -1.0f) offset += 1.0f;
  return offset;
}

}  // namespace

CROMoveTexture::CROMoveTexture() : zelgame::CBaseGeometryObject(0) {}

CROMoveTexture::~CROMoveTexture() { CROMoveTexture::Release(0); }

zelmath::AABBox3<float> CROMoveTexture::GetAABBoxPr() {
  return m_model ? m_model->GetAABBox(2) : zelmath::AABBox3<float>();
}

int CROMoveTexture::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CROMoveTexture::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CROMoveTexture::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROMoveTexture::Load. Null xml element.");
  Release(0);
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const wchar_t* file = element->AttributeUpper(L"FileModel");
    if (!file) file = path ? path : L"";
    m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
    // A failed load drops the model but not the call: the attributes are still read and the result
    // is 0, so the other methods test m_model.
    if (m_model && !m_model->LoadModel(file, name, flags | 0x8)) m_model.reset();
  }
  // Both names of a pair write the same field, so the order of the reads decides which one wins.
  element->QueryFloatAttributeUpper(L"Vx", &m_vx);
  element->QueryFloatAttributeUpper(L"Vu", &m_vx);
  element->QueryFloatAttributeUpper(L"Vy", &m_vy);
  element->QueryFloatAttributeUpper(L"Vv", &m_vy);
  element->QueryFloatAttributeUpper(L"Dx", &m_dx);
  element->QueryFloatAttributeUpper(L"Dy", &m_dy);
  if (element->QueryFloatAttributeUpper(L"Alpha", &m_alpha) == zelxml::TIXML_SUCCESS && m_model) {
    m_model->SetAlpha(m_alpha);
  }
  int value = 0;
  if (element->QueryIntAttributeUpper(L"Infinity", &value) == zelxml::TIXML_SUCCESS) {
    m_infinity = value;
    if (value == 0) m_play = 2;
  }
  // Read after Infinity, so an explicit Play overrides the stopped state set above: Infinity 0
  // with Play 1 scrolls.
  element->QueryIntAttributeUpper(L"Play", &m_play);
  element->QueryIntAttributeUpper(L"AsOverlay", &m_asOverlay);
  if (m_model) {
    if (const wchar_t* material = element->AttributeUpper(L"Material")) {
      if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
        m_model->GetMesh().SetRenderSettings(0, render->GetRenderSettingsID(material));
      }
    }
    m_model->SetRender2D(0);
    // The placement must live in one matrix only. This object takes it and the model goes back to
    // identity, before SavePos records the result.
    SetLocationMatrix3D(m_model->GetLocationMatrix3D());
    m_model->SetLocationMatrix3D(Mat4());
    // The scrolled texture repeats.
    m_model->GetMesh().SetAllTextureClamp(0);
    SavePos();
  }
  m_offsetU = m_dx;
  m_offsetV = m_dy;
  return 0;
}

HRESULT CROMoveTexture::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  // States 0 (paused) and 2 (stopped) freeze the offset, but Draw goes on using it, so the texture
  // stands still where it was.
  if (!IsUpdateForPriority() || m_play != 1) return 0;
  m_offsetU = Wrap(m_offsetU + m_vx * frameTime);
  m_offsetV = Wrap(m_offsetV + m_vy * frameTime);
  return 0;
}

HRESULT CROMoveTexture::Render() { return Draw(-1, 0, 0, 0, 0); }

HRESULT CROMoveTexture::RenderFrameEx(int a, int b, int c, int d, int e) { return Draw(a, b, c, d, e); }

HRESULT CROMoveTexture::Draw(int a, int b, int c, int d, int e) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !m_model || !render) return 0;
  Mat4 offset;
  // The third row shifts two-component texture coordinates, taken as (u, v, 1): u 0.2 with an
  // offset of 0.3 samples at 0.5.
  offset.m[2][0] = m_offsetU;
  offset.m[2][1] = m_offsetV;
  render->SetTransform(kTexture0Transform, &offset);
  render->SetEnableTransformTexture(0, 1);
  const bool plain = a == -1;
  if (m_asOverlay <= 0) {
    if (plain) {
      m_model->Render();
    } else {
      m_model->RenderEx(a, b, c, d, e, 1);
    }
  } else {
    // A positive m_asOverlay is the number of passes and replaces the ordinary draw: 3 means three
    // overlay draws.
    for (int pass = 0; pass < m_asOverlay; ++pass) {
      if (plain) {
        m_model->RenderAsOverlay(m_alpha);
      } else {
        m_model->RenderAsOverlayEx(m_alpha, a, b, c, d, e, 1);
      }
    }
  }
  // The transform belongs to the render system, not to the model; left on, it would shift the
  // stage 0 texture of whatever is drawn next.
  const Mat4 identity;
  render->SetTransform(kTexture0Transform, &identity);
  render->SetEnableTransformTexture(0, 0);
  return 0;
}

HRESULT CROMoveTexture::Release(int mode) {
  (void)mode;
  m_model.reset();
  return 0;
}

int CROMoveTexture::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CROMoveTexture::LoadTransformForMesh() {
  if (!m_model) return;
  m_model->LoadTransformForMesh();
  SetLocationMatrix3D(m_model->GetLocationMatrix3D());
  m_model->SetLocationMatrix3D(Mat4());
  SavePos();
}

void CROMoveTexture::SetAlpha(float alpha) {
  // m_alpha is a fixed factor and is not overwritten, so repeated calls do not pile up: 0.5 times
  // 0.5 gives 0.25 each time.
  if (m_model) m_model->GetMesh().SetAlphaAll(m_alpha * alpha);
}

float CROMoveTexture::GetAlpha() const { return m_model ? m_model->GetAlpha() : 0.0f; }

void CROMoveTexture::Stop(int mode) {
  // An endless mover ignores modes other than 1.
  if (mode == 1 || m_infinity == 0) m_play = 2;
}

void CROMoveTexture::Pause() { m_play = 0; }

void CROMoveTexture::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
