/*
 * Animates one model by swapping the texture on it. Load brings in the model, tints it and loads a
 * numbered series of textures. Update advances a phase counted in cycles, turns it into an index
 * and gives that texture to the mesh, and rendering draws the model as Update left it. A paused or
 * stopped loop therefore keeps its last texture. Without a model the phase still runs but nothing
 * is drawn.
 */
#include "effects/ROAnimTextureLoop.h"

#include <cmath>

#include <cstdio>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "mesh/SubMesh.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROAnimTextureLoop";

namespace {

const uint32_t kTextureFlags = 0xFF0000;
// Each texture name part is held to 69 characters.
const size_t kMaxNamePart = 69;

}  // namespace

CROAnimTextureLoop::CROAnimTextureLoop() : zelgame::CBaseGeometryObject(0) {}

CROAnimTextureLoop::~CROAnimTextureLoop() { CROAnimTextureLoop::Release(0); }

zelmath::AABBox3<float> CROAnimTextureLoop::GetAABBoxPr() {
  return m_model ? m_model->GetAABBox(2) : zelmath::AABBox3<float>();
}

int CROAnimTextureLoop::Load(uint32_t flags) {
  // Textures are touched only when flags has a bit inside kTextureFlags; the model gets the flags
  // whatever they hold.
  if (flags & kTextureFlags) {
    for (int i = 0; i < m_frameCount; ++i) m_textures[size_t(i)].Load(flags);
  }
  if (m_model) m_model->Load(flags);
  return 1;
}

int CROAnimTextureLoop::UnLoad(uint32_t flags) {
  if (flags & kTextureFlags) {
    for (int i = 0; i < m_frameCount; ++i) m_textures[size_t(i)].UnLoad(flags);
  }
  if (m_model) m_model->UnLoad(flags);
  return 1;
}

// Starts from m_color each time, so repeated SetAlpha calls do not build on each other. Colour
// 0x80FF0000 with factor 0.5 gives red 1 and alpha 128 / 255 * 0.5, about 0.25.
void CROAnimTextureLoop::ApplyColour(float factor) {
  if (!m_model) return;
  zelcore::CMesh& mesh = m_model->GetMesh();
  zelcore::CSubMesh sub;
  if (FAILED(mesh.GetSubMesh(0, sub))) return;
  const zelcore::SRGBColor colour(float((m_color >> 16) & 0xFF) / 255.0f, float((m_color >> 8) & 0xFF) / 255.0f,
                                  float(m_color & 0xFF) / 255.0f, float((m_color >> 24) & 0xFF) / 255.0f * factor);
  sub.Material.SetDiffuseColor(colour);
  sub.Material.SetAmbientColor(colour);
  sub.Material.SetSpecularColor(colour);
  mesh.SetSubMesh(0, sub);
}

HRESULT CROAnimTextureLoop::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROAnimTextureLoop::Load. Null xml element.");
  // Empties every slot first, so a reload with fewer textures keeps none of the old ones.
  Release(0);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const wchar_t* file = element->AttributeUpper(L"FileModel");
    if (!file) file = path ? path : L"";
    m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
    if (m_model && !m_model->LoadModel(file, name, flags | 0x8)) m_model.reset();
  }
  int value = 0;
  float number = 0.0f;
  if (element->QueryIntAttributeUpper(L"CountKadr", &value) == zelxml::TIXML_SUCCESS) {
    m_frameCount = value < 0 ? 0 : (value > kMaxFrames ? kMaxFrames : value);
  }
  if (element->QueryFloatAttributeUpper(L"CountKadrSek", &number) == zelxml::TIXML_SUCCESS && m_frameCount > 0) {
    // Cycles per second: 24 textures a second over 8 gives 3.
    m_rate = number / static_cast<float>(m_frameCount);
  }
  if (element->QueryIntAttributeUpper(L"Napr", &value) == zelxml::TIXML_SUCCESS) m_napr = value == -1 ? -1 : 1;
  if (const wchar_t* text = element->AttributeUpper(L"TextreName")) m_textureStart = text;
  if (const wchar_t* text = element->AttributeUpper(L"TextreName2")) m_textureEnd = text;
  if (m_textureStart.size() > kMaxNamePart || m_textureEnd.size() > kMaxNamePart) {
    ZEL_LOG_WARNING("", kSource, L"CROAnimTextureLoop::Load. Texture name too long: %ls", m_textureStart.c_str());
    m_textureStart.clear();
    m_textureEnd.clear();
    // A count of 0 stops both the loading loop below and Update, so the model keeps the texture it
    // came with.
    m_frameCount = 0;
  }
  element->QueryDwordAttributeUpper(L"Color", &m_color);
  if (element->QueryIntAttributeUpper(L"Infinity", &value) == zelxml::TIXML_SUCCESS) {
    m_infinity = value;
    if (value == 0) m_play = 2;
  }
  if (m_model) {
    // Uses m_color, so it must follow the reading of Color.
    ApplyColour(1.0f);
    if (const wchar_t* material = element->AttributeUpper(L"Material")) {
      if (render) m_model->GetMesh().SetRenderSettings(0, render->GetRenderSettingsID(material));
    }
    m_model->SetRender2D(0);
  }
  for (int i = 1; i <= m_frameCount && render; ++i) {
    wchar_t digits[8];
    std::swprintf(digits, 8, L"%.2d", i);
    // Parts "Fire" and ".dds" make "Fire03.dds" for i = 3, kept in slot 2.
    const std::wstring name = m_textureStart + digits + m_textureEnd;
    render->LoadTexture(name.c_str(), m_textures[size_t(i - 1)], flags, zelcore::ED3D_USAGE(0));
  }
  return 0;
}

HRESULT CROAnimTextureLoop::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_play != 1 || m_frameCount <= 0) return 0;
  m_phase += m_rate * frameTime * static_cast<float>(m_napr);
  // Whole cycles are dropped at once: a rate of a file may pass many in one frame.
  if (m_phase > 1.0f) m_phase -= std::ceil(m_phase - 1.0f);
  // Forward, 2.4 loses 2 and becomes 0.4; here -2.4 gains 2 and becomes -0.4. Exactly 1 or -1 is
  // kept and shows the end frame.
  if (m_phase < -1.0f) m_phase += std::ceil(-1.0f - m_phase);
  // An infinite phase turns into NaN in the lines above, and it must be cleared before the cast to
  // int, which is undefined for such values.
  if (!std::isfinite(m_phase)) m_phase = 0.0f;
  if (!m_model) return 0;
  const float count = static_cast<float>(m_frameCount) - 0.001f;
  // With 8 textures count is 7.999, so phase 1 gives 7 rather than 8. Backward, phase 0 gives 7
  // and -1 gives 0.
  const int index = m_napr == -1 ? static_cast<int>((m_phase + 1.0f) * count) : static_cast<int>(count * m_phase);
  if (index < 0 || index >= kMaxFrames) return 0;
  zelcore::CTexture& texture = m_textures[size_t(index)];
  // UnLoad may have run on the whole set, so the texture is asked to load before the mesh takes
  // it.
  texture.Load(0x10000);
  m_model->GetMesh().SetTexture(0, 0, texture);
  return 0;
}

HRESULT CROAnimTextureLoop::Render() {
  if (IsUpdateForPriority() && m_model) m_model->Render();
  return 0;
}

HRESULT CROAnimTextureLoop::RenderFrameEx(int a, int b, int c, int d, int e) {
  if (IsUpdateForPriority() && m_model) m_model->RenderEx(a, b, c, d, e, 1);
  return 0;
}

HRESULT CROAnimTextureLoop::Release(int mode) {
  (void)mode;
  for (zelcore::CTexture& texture : m_textures) texture.Release(1);
  m_model.reset();
  return 0;
}

int CROAnimTextureLoop::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CROAnimTextureLoop::SetAlpha(float alpha) { ApplyColour(alpha); }

// Rewinding does not touch the mesh: the last texture stays until Update next runs with m_play at
// 1.
void CROAnimTextureLoop::Stop(int mode) {
  if (mode == 1) m_play = 2;
  m_phase = 0.0f;
  if (m_infinity == 0) m_play = 2;
}

void CROAnimTextureLoop::Pause() { m_play = 0; }

void CROAnimTextureLoop::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
