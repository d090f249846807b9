/*
 * Draws a pie that empties clockwise as a percentage grows. Loading takes the size from a triangle
 * model, InitVertexes builds eight slices into a template, and a vertex buffer is created from a
 * working copy of it. SetPercent restores the working copy from the template, turns the leading
 * corner of the current slice and uploads the result; Render then draws from that slice to the end
 * of the buffer. The background is drawn before the pie and the foreground after it, and both
 * follow the object's matrix through UpdateTempMatrix.
 */
#include "widgets/GUIProgressTimer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/WideFormat.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "scene/TriangleObject3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIProgressTimer";
// XYZ with one texture coordinate pair.
const uint32_t kFVFXYZTex1 = 0x002u | 0x100u;

// Gives null for a missing element as well as for a missing attribute, so the result of a child
// search can be passed in unchecked.
const wchar_t* WideAttribute(const TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* a = element ? element->FindAttributeUpper(name) : nullptr;
  return a ? a->ValueUtf8() : nullptr;
}

}  // namespace

CGUIProgressTimer::CGUIProgressTimer(CGUIBaseObject* parent) : CGUIBaseObject(parent) {
  m_material.Specular = zelcore::SRGBColor{0.0f, 0.0f, 0.0f, 0.0f};
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  m_renderSettings = render ? render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA") : -1;
  if (m_renderSettings == -1) ZEL_LOG_ERROR("", kSource, L"Render setting is not found.");
  m_declaration = render ? render->GetDeclarationID(L"XYZTex1") : -1;
  if (m_declaration == -1) ZEL_LOG_ERROR("", kSource, L"Declaration setting is not found.");
}

CGUIProgressTimer::CGUIProgressTimer(const CGUIProgressTimer& other) : CGUIBaseObject(nullptr) { *this = other; }

CGUIProgressTimer& CGUIProgressTimer::operator=(const CGUIProgressTimer& other) {
  if (this == &other) return *this;
  CGUIBaseObject::operator=(other);
  std::memcpy(m_template, other.m_template, sizeof(m_template));
  std::memcpy(m_working, other.m_working, sizeof(m_working));
  m_buffer = other.m_buffer;
  m_renderSettings = other.m_renderSettings;
  m_declaration = other.m_declaration;
  m_material = other.m_material;
  m_texture = other.m_texture;
  std::memcpy(m_octantEnds, other.m_octantEnds, sizeof(m_octantEnds));
  m_firstVertex = other.m_firstVertex;
  m_background = other.m_background;
  m_foreground = other.m_foreground;
  return *this;
}

CGUIProgressTimer::~CGUIProgressTimer() {
  m_buffer.Release(0);
  m_background.reset();
  m_foreground.reset();
}

// Slices run clockwise from twelve o'clock. In each triangle the first vertex is the leading
// corner, the second the trailing one and the third the centre. SetPercent relies on this order,
// as it moves the first vertex alone.
void CGUIProgressTimer::InitVertexes(float size) {
  const float h = size / 2.0f;
  const float corners[8][2][2] = {{{0, h}, {h, h}},     {{h, h}, {h, 0}},     {{h, 0}, {h, -h}},
                                  {{h, -h}, {0, -h}},   {{0, -h}, {-h, -h}},  {{-h, -h}, {-h, 0}},
                                  {{-h, 0}, {-h, h}},   {{-h, h}, {0, h}}};
  auto put = [this, size](int index, float x, float z) {
    float* v = m_template + index * kFloatsPerVertex;
    v[0] = x;
    v[1] = 0.0f;
    v[2] = z;
    // Maps the square onto the whole texture, with v growing downwards while z grows upwards. For
    // size 2 the corner (1, 1) gets (1, 0) and the centre gets (0.5, 0.5). A zero size would
    // divide by zero, so it takes the texture's middle.
    v[3] = size != 0.0f ? 0.5f + x / size : 0.5f;
    v[4] = size != 0.0f ? 0.5f - z / size : 0.5f;
  };
  for (int k = 0; k < 8; ++k) {
    put(3 * k, corners[k][0][0], corners[k][0][1]);
    put(3 * k + 1, corners[k][1][0], corners[k][1][1]);
    put(3 * k + 2, 0.0f, 0.0f);
  }
}

void CGUIProgressTimer::SetPercent(float p) {
  if (!(p >= 0.0f)) p = 0.0f;
  if (p > 1.0f) p = 1.0f;
  // Starting from the template each time keeps turns from adding up over successive calls and
  // restores slices that an earlier, larger percentage had changed.
  std::memcpy(m_working, m_template, sizeof(m_working));
  // At p = 1 the product is 8, one past the last slice, so 7 is used instead. The turn is then 45
  // degrees and brings the leading corner in line with the trailing one, which leaves the last
  // slice without area.
  const int octant = p < 1.0f ? int(8.0f * p) : 7;
  m_firstVertex = 3 * octant;
  // The angle is the used share of the slice times 45 degrees, negative for clockwise. For p = 0.3
  // the slice is 2, starting at 0.25; 0.05 x 8 = 0.4 of it is used, so phi is about -0.314 and the
  // corner (h, 0) moves to about (0.95h, -0.31h).
  const float phi = -(p - (m_octantEnds[octant] - 0.125f)) * 8.0f * 0.7853982f;
  if (phi != 0.0f) {
    float* v = m_working + m_firstVertex * kFloatsPerVertex;
    const float x = v[0], z = v[2];
    v[0] = x * std::cos(phi) - z * std::sin(phi);
    v[2] = x * std::sin(phi) + z * std::cos(phi);
  }
  if (!m_buffer.Empty()) m_buffer.SetData(0, m_working, kBufferBytes);
}

HRESULT CGUIProgressTimer::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  // Most failures below are recorded in the result while loading goes on, so one missing model
  // does not keep the other parts from loading.
  HRESULT result = CGUIBaseObject::LoadProperty(element, root, flags);
  if (!element) return E_FAIL;
  const wchar_t* name = WideAttribute(element, "LoadName");
  if (name) {
    m_background = LoadSharedModel(m_defaultModelFile, name, 0x10009);
    if (!m_background) result = ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Can't load background.");
    wchar_t triangleName[300];
    zel::FormatW(triangleName, 300, L"%ls_T", name);
    CTriangleObject3D triangle;
    if (triangle.LoadModel(m_defaultTriggerFile.c_str(), triangleName, 1) != 1) {
      result = ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Triangle is not loaded. %ls", name);
    } else {
      const zelmath::AABBox3<float> box = triangle.GetAABBox(1);
      // The triangle model serves as a measure only: its extent along X becomes the side of the
      // square.
      InitVertexes(box.max.x - box.min.x);
      std::memcpy(m_working, m_template, sizeof(m_working));
      m_firstVertex = 0;
      zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
      m_buffer.Release(0);
      if (!render || FAILED(render->CreateVertexBuffer(kBufferBytes, kFloatsPerVertex * sizeof(float),
                                                       zelcore::D3D_USAGE_SYSTEM_COPY, kFVFXYZTex1, m_working,
                                                       m_buffer)))
        return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit. Create vertex buffer for cursor.");
      m_buffer.SetData(0, m_working, kBufferBytes);
    }
  } else {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. No LoadName.");
  }
  // A missing "Foreground" element is accepted, but one without a LoadName or with a model that
  // fails to load counts as a failure.
  if (TiXmlElement* foreground = element->FirstChildElementUpper("Foreground")) {
    if (const wchar_t* model = WideAttribute(foreground, "LoadName")) {
      m_foreground = LoadSharedModel(m_defaultModelFile, model, 0x10009);
      if (!m_foreground) result = ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Foreground is not loaded. %ls", model);
    } else {
      result = ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Foreground is not loaded. %ls", L"");
    }
  }
  TiXmlElement* texture = element->FirstChildElementUpper("Texture");
  const wchar_t* file = WideAttribute(texture, "FileName");
  if (!file) return ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Load texture circle error. %ls", L"");
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || FAILED(render->LoadTexture(file, m_texture, 0x10000, zelcore::D3D_USAGE_DEFAULT)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"ProgressTimer. Load texture circle error. %ls", file);
  // The models were loaded after the base class had set its matrix, so they are given the current
  // one here.
  UpdateTempMatrix();
  return result;
}

void CGUIProgressTimer::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  const Mat4 temp = GetTempMatrix3D();
  if (m_background) m_background->SetWorldMatrix3D(temp);
  if (m_foreground) m_foreground->SetWorldMatrix3D(temp);
}

HRESULT CGUIProgressTimer::Render() {
  if (GetVisible() != 1) return 0;
  if (m_background) m_background->Render();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  if (!m_buffer.Empty()) {
    render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
    render->SetMaterial(&m_material);
    if (FAILED(render->BindDeclaration(m_declaration))) return ZEL_FAIL(E_FAIL, "", kSource, L"Bind declaration circle.");
    if (FAILED(render->BindTexture(0, m_texture))) return ZEL_FAIL(E_FAIL, "", kSource, L"Bind texture circle.");
    if (FAILED(render->SetVertexBuffer(0, m_buffer, 0))) return ZEL_FAIL(E_FAIL, "", kSource, L"Set vertex buffer circle.");
    if (FAILED(render->BindRenderSettings(m_renderSettings, 0, 0, 1, false)))
      return ZEL_FAIL(E_FAIL, "", kSource, L"Bind render seting circle");
    // With p = 0.3 the first vertex is 6, and the remaining 18 vertices make six triangles. Slices
    // already used up are left out by the start index, not removed from the buffer.
    if (FAILED(render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, DWORD(m_firstVertex), DWORD(GetTriangleCount()))))
      ZEL_LOG_ERROR("", kSource, L"Draw primitive circle");
  }
  if (m_foreground) m_foreground->Render();
  return 0;
}

}  // namespace zelgame
