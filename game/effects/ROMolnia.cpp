/*
 * Runs a repeating strike from one clock, m_timer. Update advances it by the scaled frame time
 * and, once it passes m_interval, plays a random sound, sets it back to 0 and draws the next
 * interval and strength. Render and RenderFlashEx change no timing: Flash reads the same clock and
 * draws the models whose windows are open, so sound and light start together. From 0.8 on nothing
 * is drawn until the next strike. m_timeKoef scales both the gap between strikes and the speed of
 * the flash.
 */
#include "effects/ROMolnia.h"

#include <cwctype>
#include <new>

#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "sound/GameSoundSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROMolnia";

namespace {

// Sound names are held to 29 units.
const size_t kMaxSoundName = 29;
const uint8_t kStrikeKey = 0x4C;  // L
const int32_t kReleased = 4;
// The flash sequence's windows, in flash time.
const double kFullFlash = 0.2;
const float kFirstFlicker = 0.43f;
const float kSecondFlicker = 0.57f;
const float kAfterglow = 0.8f;

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

}  // namespace

// The two arrays have no initialisers in the class, so they are filled here; an "Obj" without
// "Alpha" or "IsMoln" keeps 1 and 0.
CROMolnia::CROMolnia() : zelgame::CBaseGeometryObject(0) {
  m_modelAlphas.fill(1.0f);
  m_boltFlags.fill(0);
}

CROMolnia::~CROMolnia() { CROMolnia::Release(0); }

zelmath::AABBox3<float> CROMolnia::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  for (auto& model : m_models) {
    if (model) zelmath::JoinAABBox(box, model->GetAABBox(2));
  }
  return box;
}

int CROMolnia::Load(uint32_t flags) {
  for (int i = 0; i < m_modelCount; ++i) {
    if (m_models[size_t(i)]) m_models[size_t(i)]->Load(flags);
  }
  return 1;
}

int CROMolnia::UnLoad(uint32_t flags) {
  for (auto& model : m_models) {
    if (model) model->UnLoad(flags);
  }
  // Asked first so that the instance is fetched only while a sound system exists.
  if (zelgame::GlobalGameSoundSystemExists()) {
    for (int i = 0; i < m_soundCount; ++i) {
      zelgame::CGlobalGameSoundSystemGetInstance()->Stop(m_sounds[size_t(i)].c_str(), 0.5f);
    }
  }
  return 1;
}

// Linear between the bounds: 0.5 and 1 with a draw of 0.5 give 0.75. Equal bounds give that value
// every time.
float CROMolnia::DrawRange(float low, float high) { return low + Random01() * (high - low); }

HRESULT CROMolnia::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROMolnia::Load. Null xml element.");
  const wchar_t* file = path ? path : L"";
  if (zelgame::TiXmlElement* base = element->FirstChildElementUpper("BaseProperties")) {
    base->QueryFloatAttributeUpper(L"Time1", &m_time1);
    base->QueryFloatAttributeUpper(L"Time2", &m_time2);
    base->QueryFloatAttributeUpper(L"Alpha1", &m_alpha1);
    base->QueryFloatAttributeUpper(L"Alpha2", &m_alpha2);
    base->QueryFloatAttributeUpper(L"TimeKoef", &m_timeKoef);
  }
  for (zelgame::TiXmlElement* sound = element->FirstChildElementUpper("Sound"); sound && m_soundCount < kMaxSounds;
       sound = sound->NextSiblingElementUpper("Sound")) {
    const wchar_t* name = sound->AttributeUpper(L"File");
    if (!name) continue;
    if (std::wstring(name).size() > kMaxSoundName) {
      ZEL_LOG_WARNING("", kSource, L"CROMolnia::Load. Sound name too long: %ls", name);
      // A skipped sound takes no slot, so the stored names stay contiguous and the modulo pick in
      // Update lands on a stored one.
      continue;
    }
    m_sounds[size_t(m_soundCount++)] = name;
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  for (zelgame::TiXmlElement* obj = element->FirstChildElementUpper("Obj"); obj && m_modelCount < kMaxModels;
       obj = obj->NextSiblingElementUpper("Obj")) {
    // The slot is taken before the model loads. A failed load leaves a null model there, while the
    // opacities and bolt flags of later entries still match their own models.
    const size_t slot = size_t(m_modelCount++);
    if (const wchar_t* name = obj->AttributeUpper(L"Model")) {
      m_models[slot].reset(new (std::nothrow) zelgame::CStaticObject3D());
      if (m_models[slot] && !m_models[slot]->LoadModel(file, name, flags | 0x8)) m_models[slot].reset();
    }
    const wchar_t* type = obj->AttributeUpper(L"Type");
    // The length test spares the copy and upper-casing for other types; the comparison then
    // ignores case, so "Overlay" matches too.
    if (type && m_models[slot] && std::wstring(type).size() == 7) {
      std::wstring upper(type);
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
      if (upper == L"OVERLAY" && render) {
        zelcore::CMesh& mesh = m_models[slot]->GetMesh();
        const int id = render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA_OVERLAY_SR_SMOOTH");
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i) mesh.SetRenderSettings(i, id);
        m_models[slot]->SetRender2D(0);
      }
    }
    obj->QueryFloatAttributeUpper(L"Alpha", &m_modelAlphas[slot]);
    obj->QueryIntAttributeUpper(L"IsMoln", &m_boltFlags[slot]);
  }
  m_interval = DrawRange(m_time1, m_time2);
  // Needs m_interval drawn first. The clock starts part of the way through: an interval of 6 and a
  // draw of 0.25 give 1.5, leaving 4.5 to the first strike.
  m_timer = Random01() * m_interval;
  m_strength = DrawRange(m_alpha1, m_alpha2);
  // Without entries the division below would be by zero.
  if (m_modelCount > 0) {
    Vec3 centre;
    for (auto& model : m_models) {
      if (model) centre = centre + model->GetPosition3D();
    }
    centre = centre * (1.0f / static_cast<float>(m_modelCount));
    for (auto& model : m_models) {
      if (model) model->SetNewOpornPoint3D(centre, 0);
    }
    SetPosition3D(centre);
  }
  return 0;
}

HRESULT CROMolnia::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  // Setting the clock to the interval is not yet a strike, since the test below is strict; the
  // frame time added next carries it over, for example 6 to 6.016. Without sounds the key is
  // ignored.
  if (m_soundCount > 0 && keyboard && keyboard->IsVKey(kStrikeKey, kReleased)) m_timer = m_interval;
  m_timer += m_timeKoef * frameTime;
  if (m_timer > m_interval) {
    if (m_soundCount > 0) {
      const int index = zel::Rand() % m_soundCount;
      zelgame::CGlobalGameSoundSystemGetInstance()->Play(m_sounds[size_t(index)].c_str(), 0.0f, true);
    }
    // Set to 0 rather than reduced by the interval, so each flash sequence begins at its start
    // however long the frame was.
    m_timer = 0.0f;
    m_interval = DrawRange(m_time1, m_time2);
    m_strength = DrawRange(m_alpha1, m_alpha2);
  }
  return 0;
}

// The caller must have checked that the slot holds a model. Opacity is set before each draw
// because one model can be drawn twice in a frame with different values.
void CROMolnia::DrawModel(int slot, float opacity, bool plain, bool flicker, int a, int b, int d, int e) {
  zelgame::CStaticObject3D* model = m_models[size_t(slot)].get();
  model->GetMesh().SetAlphaAll(opacity);
  if (plain) {
    model->Render();
  } else if (flicker) {
    model->RenderEx(1, 1, 1, 1, 1, 1);
  } else {
    model->RenderEx(a, b, 1, d, e, 1);
  }
}

// The first two windows overlap: below 0.2 each model is drawn at full flash and again with the
// first flicker on top.
void CROMolnia::Flash(bool plain, int a, int b, int d, int e) {
  const float t = m_timer;
  const float f = m_alphaFactor;
  const float s = m_strength;
  // Window by window, each over every model.
  if (static_cast<double>(t) < kFullFlash) {
    // Only the object's opacity applies here; neither the strike's strength nor the model's own
    // alpha dims the full flash.
    for (int i = 0; i < kMaxModels; ++i) {
      if (m_models[size_t(i)]) DrawModel(i, f, plain, false, a, b, d, e);
    }
  }
  if (t < kFirstFlicker) {
    const float u = t / kFirstFlicker;
    // A parabola that is 0 at both ends of the window and 1 in the middle: t = 0.1075 gives u =
    // 0.25 and v = 0.75.
    const float v = (1.0f - u) * u * 4.0f;
    for (int i = 0; i < kMaxModels; ++i) {
      if (!m_models[size_t(i)]) continue;
      // The fourth model flickers twice as bright.
      const float vi = i == 3 ? (v * 2.0f > 1.0f ? 1.0f : v * 2.0f) : v;
      // For slot 3 the doubled curve is capped at 1, so 0.75 counts as 1, not 1.5. Elsewhere alpha
      // 0.8, curve 0.75, strength 0.5 and factor 1 give 0.3.
      DrawModel(i, m_modelAlphas[size_t(i)] * vi * s * f, plain, false, a, b, d, e);
    }
  }
  if (t > kFirstFlicker && t < kSecondFlicker) {
    const float u = (t - kFirstFlicker) / (kSecondFlicker - kFirstFlicker);
    const float v = (1.0f - u) * u * 4.0f;
    for (int i = 0; i < kMaxModels; ++i) {
      // Passing flicker as true makes the extended draw use ones for all switches instead of the
      // caller's.
      if (m_models[size_t(i)]) DrawModel(i, m_modelAlphas[size_t(i)] * v * s * f, plain, true, a, b, d, e);
    }
  }
  if (t > kSecondFlicker && t < kAfterglow) {
    // Falls in a straight line from 1 to 0: at t = 0.685 it is 0.5, and the extra half below makes
    // that 0.25.
    const float fade = 1.0f - (t - kSecondFlicker) / (kAfterglow - kSecondFlicker);
    for (int i = 0; i < kMaxModels; ++i) {
      if (m_models[size_t(i)] && m_boltFlags[size_t(i)] != 0) {
        DrawModel(i, fade * 0.5f * m_modelAlphas[size_t(i)] * s * f, plain, false, a, b, d, e);
      }
    }
  }
}

HRESULT CROMolnia::Render() {
  // The zeros are never read, since a plain draw passes no switches on.
  Flash(true, 0, 0, 0, 0);
  return 0;
}

// The third switch is dropped because DrawModel passes 1 in its place.
HRESULT CROMolnia::RenderFlashEx(int a, int b, int c, int d, int e) {
  (void)c;
  Flash(false, a, b, d, e);
  return 0;
}

HRESULT CROMolnia::Release(int mode) {
  (void)mode;
  for (auto& model : m_models) model.reset();
  return 0;
}

int CROMolnia::GetModelsNames(zel_string* names, int count) {
  int written = 0;
  for (auto& model : m_models) {
    // Unnamed and empty slots are passed over without leaving gaps, and the result is the number
    // written, at most count.
    if (written >= count) break;
    if (!model) continue;
    const wchar_t* name = model->GetMesh().GetNameModel();
    if (name && *name) names[written++] = name;
  }
  return written;
}

void CROMolnia::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  for (auto& model : m_models) {
    if (model) model->SetWorldMatrix3D(GetTempMatrix3D());
  }
}
