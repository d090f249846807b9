/*
 * Takes a stream through its phases and draws it. Load reads the mesh, the phase times and the
 * texture layers from the scene element; SetStreamState picks a phase, and Update then moves
 * length, width and fade along and scrolls the layers. ApplyMatrixAndMaterial turns these values
 * into the draw matrix and the material's alpha, which Render uses as they stand. A hidden stream
 * neither updates nor draws, so SetStreamState has to bring it back.
 */
#include "effects/Struya.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Struya";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute  NameModel", L"Load struya model."};

namespace {

const DWORD kWorldTransform = 256;
const DWORD kTexture0Transform = 16;
const float kGrownLength = 0.2f;
const float kGrownWidth = 0.5f;
const float kShrunkWidth = 0.1f;
// Below this width the shrinking stream fades out.
const float kFadeWidth = 0.2f;

}  // namespace

CStruya::CStruya() : zelgame::CBaseGeometryObject(0) {}

CStruya::~CStruya() { CStruya::Release(0); }

zelmath::AABBox3<float> CStruya::GetAABBoxPr() { return m_mesh.GetBox(); }

zelmath::AABBox3<float> CStruya::GetAABBox(int space) {
  const zelmath::AABBox3<float> box = GetAABBoxPr();
  if (space != 1 && space != 2) return box;
  zelmath::AABBox3<float> out;
  return zelmath::TransformAABBox(out, box, space == 2 ? m_meshTransform : m_drawMatrix);
}

int CStruya::Load(uint32_t flags) {
  m_mesh.Load(flags);
  return 1;
}

int CStruya::UnLoad(uint32_t flags) {
  m_mesh.UnLoad(flags);
  return 1;
}

HRESULT CStruya::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Emptying first keeps a second Load from adding its layers to the old ones.
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  if (!LoadEffectModel(element, path, flags, kModelTexts, m_mesh, result, names)) return result;
  element->QueryFloatAttributeUpper(L"TimeBegin", &m_timeBegin);
  element->QueryFloatAttributeUpper(L"Time", &m_time);
  element->QueryFloatAttributeUpper(L"TimeEnd", &m_timeEnd);
  element->QueryFloatAttributeUpper(L"TimeScale", &m_timeScale);
  m_state = kHidden;
  int state = 0;
  if (element->QueryIntAttributeUpper(L"State", &state) == zelxml::TIXML_SUCCESS && state >= kHidden &&
      state <= kHolding) {
    m_state = state;
  }
  for (zelgame::TiXmlElement* layer = element->FirstChildElementUpper("Struya"); layer;
       layer = layer->NextSiblingElementUpper("Struya")) {
    SLayer record;
    layer->QueryFloatAttributeUpper(L"dv", &record.offset);
    layer->QueryFloatAttributeUpper(L"Speed", &record.speed);
    record.textureMatrix.m[2][1] = record.offset;
    m_layers.push_back(record);
  }
  m_meshTransform = m_mesh.GetTransform();
  m_drawMatrix = m_meshTransform * GetTempMatrix3D();
  m_material = m_mesh.GetD3DMaterial(0);
  m_renderSettings = names.render->GetRenderSettingsID(L"MT_STRUYA");
  // Forced, because m_state already holds the wanted state and would not count as fresh: the fade
  // would stay at the 0 left by Release.
  if (m_state != kHidden) SetStreamState(1, m_state, 1);
  return 0;
}

// A forced or hidden stream starts the asked phase at its opening sizes. One on view keeps its
// sizes: asking for growing, widening or holding only turns a shrinking stream back. The hold
// clock restarts as well, so a repeated call while holding lengthens the hold.
void CStruya::SetStreamState(int holdForever, int state, int force) {
  m_holdForever = holdForever;
  const bool fresh = force != 0 || m_state == kHidden;
  auto turnBack = [this]() {
    // Shrinking leaves the length alone, so a stream that had its full length passes through
    // growing in one update and does not visibly grow again.
    if (m_state == kShrinking) m_state = kGrowing;
  };
  switch (state) {
    case kGrowing:
      if (fresh) {
        m_state = kGrowing;
        m_lengthScale = kGrownLength;
        m_widthScale = kGrownWidth;
        m_fade = 0.0f;
      } else {
        turnBack();
      }
      break;
    case kWidening:
      if (fresh) {
        m_state = kWidening;
        m_lengthScale = 1.0f;
        m_widthScale = kGrownWidth;
        m_fade = 1.0f;
      } else {
        turnBack();
      }
      break;
    case kHolding:
      if (fresh) {
        m_state = kHolding;
        m_lengthScale = 1.0f;
        m_widthScale = 1.0f;
        m_fade = 1.0f;
      } else {
        turnBack();
      }
      break;
    case kShrinking:
      if (force != 0) {
        m_lengthScale = 1.0f;
        m_widthScale = 1.0f;
        m_fade = 1.0f;
        m_state = kShrinking;
      } else if (m_state == kHidden) {
        return;
      } else {
        m_state = kShrinking;
      }
      break;
    default:
      break;
  }
  m_holdClock = 0.0f;
  ApplyMatrixAndMaterial();
}

int CStruya::IsHidden() { return m_state == kHidden ? 1 : 0; }

void CStruya::Hide() {
  m_widthScale = kShrunkWidth;
  m_fade = 0.0f;
  m_holdClock = 0.0f;
  m_state = kHidden;
}

HRESULT CStruya::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_state == kHidden) return 0;
  const float dt = frameTime;
  switch (m_state) {
    case kGrowing:
      if (m_timeBegin <= 0.0f) {
        if (m_timeScale == 0.0f) {
          m_state = kHolding;
          m_widthScale = 1.0f;
        } else {
          m_state = kWidening;
        }
        m_lengthScale = 1.0f;
        m_holdClock = 0.0f;
        m_fade = 1.0f;
      } else {
        // The length starts at 0.2, so growing takes 0.8 of TimeBegin. With TimeBegin 2 and steps
        // of 0.1, k is 0.05: about 16 steps to full length, while the fade gains 0.25 a step and
        // is full after 4.
        const float k = dt / m_timeBegin;
        m_lengthScale += k;
        // Without a widening time the width grows along with the length; the widening phase that
        // follows ends at its first update.
        if (m_timeScale == 0.0f) m_widthScale = std::min(1.0f, m_widthScale + k);
        if (m_lengthScale >= 1.0f) {
          m_lengthScale = 1.0f;
          m_fade = 1.0f;
          m_state = kWidening;
        }
        m_fade = std::min(1.0f, m_fade + 5.0f * k);
      }
      break;
    case kWidening:
      // The first test keeps the second from dividing by zero.
      if (m_timeScale <= 0.0f || (m_widthScale += dt / m_timeScale) >= 1.0f) {
        m_holdClock = 0.0f;
        m_widthScale = 1.0f;
        m_state = kHolding;
      }
      break;
    case kHolding:
      m_holdClock += dt;
      // The clock wraps even in an endless hold, so after Stop with a nonzero mode the current
      // round still runs out: with Time 3 and the clock at 1, shrinking starts 2 seconds later.
      if (m_holdClock >= m_time) {
        m_holdClock = 0.0f;
        if (m_holdForever != 1) m_state = kShrinking;
      }
      break;
    case kShrinking:
      if (m_timeEnd <= 0.0f) {
        Hide();
      } else {
        const float k = dt / m_timeEnd;
        // Ten times the narrowing rate: the fade loses its whole 1 while the width goes from 0.2
        // to 0.1, where Hide ends the phase.
        if (m_widthScale <= kFadeWidth) m_fade = std::max(0.0f, m_fade - 10.0f * k);
        m_widthScale -= k;
        if (m_widthScale <= kShrunkWidth) Hide();
      }
      break;
    default:
      break;
  }
  for (SLayer& layer : m_layers) {
    layer.offset -= layer.speed * dt;
    if (layer.offset <= -1.0f) layer.offset += 1.0f;
    layer.textureMatrix.m[2][1] = layer.offset;
  }
  ApplyMatrixAndMaterial();
  return 0;
}

// Starts from the unscaled mesh transform each time, so the scales do not pile up from frame to
// frame. Scaling rows 0 and 2 stretches along the mesh's own axes and leaves its position in row 3
// alone.
void CStruya::ApplyScales() {
  Mat4 scaled = m_meshTransform;
  for (int c = 0; c < 4; ++c) {
    scaled.m[0][c] *= m_widthScale;
    scaled.m[2][c] *= m_lengthScale;
  }
  m_drawMatrix = scaled * GetTempMatrix3D();
}

void CStruya::ApplyMatrixAndMaterial() {
  ApplyScales();
  m_material.Diffuse.a = m_alpha * m_fade;
  m_material.Ambient.a = m_alpha * m_fade;
  if (!m_mesh.Empty()) m_mesh.SetD3DMaterial(0, m_material);
}

HRESULT CStruya::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || m_state == kHidden || !render) return 0;
  render->SetTransform(kWorldTransform, &m_drawMatrix);
  render->SetEnableTransformTexture(0, 1);
  for (SLayer& layer : m_layers) {
    render->SetTransform(kTexture0Transform, &layer.textureMatrix);
    render->BindRenderSettings(m_renderSettings, 0, 0, 1, false);
    render->RenderMeshEx(m_mesh, 0, 1, 1, 1, 1);
  }
  render->SetEnableTransformTexture(0, 0);
  return 0;
}

HRESULT CStruya::Release(int mode) {
  m_layers.clear();
  m_mesh.Release(mode);
  m_state = kHidden;
  m_holdClock = 0.0f;
  m_lengthScale = 1.0f;
  m_widthScale = 1.0f;
  m_fade = 0.0f;
  m_timeBegin = m_timeEnd = m_timeScale = m_time = 0.0f;
  m_alpha = 1.0f;
  return zelgame::CBaseGeometryObject::Release(mode);
}

void CStruya::SetAlpha(float alpha) {
  m_alpha = std::max(0.0f, std::min(1.0f, alpha));
  // A zero step scrolls nothing but carries the alpha into the material. While hidden, Update
  // returns early and the value waits for the next SetStreamState.
  Update(0.0f, nullptr);
}

void CStruya::Stop(int mode) {
  m_holdForever = 0;
  if (mode == 0) m_state = kHidden;
}

void CStruya::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_mesh.Empty()) return;
  m_meshTransform = m_mesh.GetTransform();
  m_drawMatrix = m_meshTransform * GetTempMatrix3D();
}

void CStruya::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // The scene hands its world matrix over after the objects' updates: the stream keeps its
  // present size.
  ApplyScales();
}
