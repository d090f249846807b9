/*
 * Flickers a set of models at random, each flash jumping to full alpha and then fading, with one
 * shared glow that lights up whenever any of them flashes. Load reads the parts from the element's
 * children and leaves them invisible. Update and Render work only in state 1, which comes from the
 * State attribute or from Start; Stop ends it. Parts of kind 0 own a model, while the others only
 * mark where in the drawing order the glow is rendered. The alpha set on a model is its own fade
 * times m_alphaFactor.
 */
#include "effects/MolniiElektr.h"

#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "sound/GameSoundSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\MolniiElektr";

namespace {

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

void SetModelAlpha(zelgame::CStaticObject3D* model, float alpha) {
  if (model) model->GetMesh().SetAlphaAll(alpha);
}

}  // namespace

CMolniiElektr::CMolniiElektr() : zelgame::CBaseGeometryObject(0) {}

// Virtual calls in a destructor do not reach a derived class; the qualified name says outright
// which Release runs.
CMolniiElektr::~CMolniiElektr() { CMolniiElektr::Release(0); }

zelmath::AABBox3<float> CMolniiElektr::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  for (const SMolniyaPart& part : m_parts) {
    // A part that only marks a place stands for the shared glow, so several such parts join the
    // same box again without changing the result. Dark models count too.
    zelgame::CStaticObject3D* model = part.kind == 0 ? part.model.get() : m_glow.get();
    if (model) zelmath::JoinAABBox(box, model->GetAABBox(2));
  }
  return box;
}

int CMolniiElektr::Load(uint32_t flags) {
  for (SMolniyaPart& part : m_parts) {
    if (part.model) part.model->Load(flags);
  }
  // The glow is held outside the parts, so each pass over the models has to handle it separately.
  if (m_glow) m_glow->Load(flags);
  return 1;
}

int CMolniiElektr::UnLoad(uint32_t flags) {
  for (SMolniyaPart& part : m_parts) {
    if (part.model) part.model->UnLoad(flags);
  }
  if (m_glow) m_glow->UnLoad(flags);
  return 1;
}

HRESULT CMolniiElektr::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Besides dropping the old models, this restores the defaults that absent attributes then keep:
  // both speeds 1, koef_rand 0.5, state 0. It also happens when the element is null.
  Release(0);
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml element.");
  std::wstring file = path ? path : L"";
  // The element's own file name takes precedence over the path passed in.
  if (const wchar_t* named = element->AttributeUpper(L"NameFile")) file = named;
  element->QueryFloatAttributeUpper(L"speed_unv", &m_speedUnv);
  element->QueryFloatAttributeUpper(L"speed_unv_zasv", &m_speedUnvZasv);
  element->QueryFloatAttributeUpper(L"koef_rand", &m_koefRand);
  element->QueryIntAttributeUpper(L"State", &m_state);
  // A negative speed would make a flash grow brighter instead of fading.
  if (m_speedUnv < 0.0f) m_speedUnv = 0.0f;
  if (m_speedUnvZasv < 0.0f) m_speedUnvZasv = 0.0f;
  if (m_koefRand < 0.0f) m_koefRand = 0.0f;
  if (m_state < 0) m_state = 0;
  if (const wchar_t* sound = element->AttributeUpper(L"NameSound")) m_nameSound = sound;

  for (zelgame::TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "Molniya") {
      const wchar_t* name = child->AttributeUpper(L"NameModel");
      if (!name) continue;
      std::unique_ptr<zelgame::CStaticObject3D> model(new (std::nothrow) zelgame::CStaticObject3D());
      // A model that cannot be loaded is left out without failing the whole load.
      if (!model || !model->LoadModel(file.c_str(), name, flags | 0x8)) continue;
      // Invisible until the first flash.
      SetModelAlpha(model.get(), 0.0f);
      SMolniyaPart part;
      part.model = std::move(model);
      m_parts.push_back(std::move(part));
    } else if (tag == "Zasvet") {
      // The place is recorded even without a model of its own. All places share one glow, so a
      // later child that names a model replaces it for the earlier ones too.
      SMolniyaPart place;
      place.kind = 1;
      m_parts.push_back(std::move(place));
      if (const wchar_t* name = child->AttributeUpper(L"NameModel")) {
        m_glow.reset(new (std::nothrow) zelgame::CStaticObject3D());
        if (m_glow && !m_glow->LoadModel(file.c_str(), name, flags | 0x8)) m_glow.reset();
      }
      if (m_glow) {
        SetModelAlpha(m_glow.get(), 0.0f);
        if (const wchar_t* settings = child->AttributeUpper(L"Render")) {
          if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
            m_glow->GetMesh().SetRenderSettings(0, render->GetRenderSettingsID(settings));
          }
        }
      }
      // Shared like the glow itself: the last child that gives a count sets it for every place.
      child->QueryIntAttributeUpper(L"CountRender", &m_countRender);
    }
  }
  return 0;
}

HRESULT CMolniiElektr::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_state != 1) return 0;
  bool flashed = false;
  for (SMolniyaPart& part : m_parts) {
    if (part.kind != 0) continue;
    const float r = Random01();
    // The draw is made for each part on every active update, so flashes come more often at a
    // higher frame rate. With koef_rand 0.98 about one draw in 50 flashes; at 1 or more none does.
    if (r > m_koefRand) {
      part.lit = 1;
      part.alpha = 1.0f;
      SetModelAlpha(part.model.get(), m_alphaFactor);
      // Played for each part that flashes, also when that part was still fading from an earlier
      // flash.
      if (!m_nameSound.empty()) zelgame::CGlobalGameSoundSystemGetInstance()->Play(m_nameSound.c_str(), 0.0f, true);
      flashed = true;
    } else if (part.lit) {
      // The speed is alpha lost per unit of frameTime: at speed 2 a flash is gone after half a
      // unit.
      part.alpha -= m_speedUnv * frameTime;
      if (part.alpha <= 0.0f) {
        part.alpha = 0.0f;
        // Once dark, the part is skipped by Render and by the fade until it flashes again.
        part.lit = 0;
      }
      SetModelAlpha(part.model.get(), m_alphaFactor * part.alpha);
    }
  }
  if (m_glow) {
    // However many parts flashed in this update, the glow restarts once; it then fades at its own
    // speed.
    if (flashed) {
      m_glowLit = 1;
      m_glowAlpha = 1.0f;
      SetModelAlpha(m_glow.get(), m_alphaFactor);
    } else if (m_glowLit) {
      m_glowAlpha -= m_speedUnvZasv * frameTime;
      if (m_glowAlpha <= 0.0f) {
        m_glowAlpha = 0.0f;
        m_glowLit = 0;
      }
      SetModelAlpha(m_glow.get(), m_alphaFactor * m_glowAlpha);
    }
  }
  return 0;
}

HRESULT CMolniiElektr::Render() {
  if (!IsUpdateForPriority() || m_state != 1) return 0;
  // Drawn in the order of the children in the data, so the glow can lie between two models.
  for (SMolniyaPart& part : m_parts) {
    if (part.kind == 0) {
      if (part.lit && part.model) part.model->Render();
    } else if (m_glow && m_glowLit && m_countRender > 0) {
      // Each place draws the glow m_countRender times; a count of 0 or less draws none.
      for (int i = 0; i < m_countRender; ++i) m_glow->Render();
    }
  }
  return 0;
}

void CMolniiElektr::Darken() {
  for (SMolniyaPart& part : m_parts) {
    if (part.kind != 0) continue;
    part.lit = 0;
    part.alpha = 0.0f;
    SetModelAlpha(part.model.get(), 0.0f);
  }
  if (m_glow) {
    SetModelAlpha(m_glow.get(), 0.0f);
    m_glowAlpha = 0.0f;
    m_glowLit = 0;
  }
}

void CMolniiElektr::Start(bool restart) {
  // Calling Start(false) while already running lets flashes in progress fade on; otherwise the
  // object begins dark.
  if (restart || m_state != 1) Darken();
  m_state = 1;
}

void CMolniiElektr::Stop(int mode) {
  (void)mode;
  // Only the light goes out: models and settings stay, so Start can set it going again.
  Darken();
  m_state = 0;
}

void CMolniiElektr::SetAlpha(float alpha) {
  // Kept even when the object is stopped, so later flashes use it.
  m_alphaFactor = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  if (m_state != 1) return;
  for (SMolniyaPart& part : m_parts) {
    // Lit models are set at once instead of at the next update: a part faded to 0.6 under a factor
    // of 0.5 gets 0.3. Dark parts stay at 0.
    if (part.kind == 0 && part.lit) SetModelAlpha(part.model.get(), part.alpha * m_alphaFactor);
  }
  if (m_glow && m_glowLit) SetModelAlpha(m_glow.get(), m_glowAlpha * m_alphaFactor);
}

HRESULT CMolniiElektr::Release(int mode) {
  zelgame::CBaseGeometryObject::Release(mode);
  m_parts.clear();
  m_glow.reset();
  // These values are the starting point for Load, so changing one here changes the default of its
  // attribute.
  m_speedUnv = 1.0f;
  m_speedUnvZasv = 1.0f;
  m_glowAlpha = 0.0f;
  m_glowLit = 0;
  m_koefRand = 0.5f;
  m_countRender = 1;
  m_nameSound.clear();
  m_state = 0;
  m_alphaFactor = 1.0f;
  return 0;
}

void CMolniiElektr::LoadTransformForMesh() {
  for (SMolniyaPart& part : m_parts) {
    if (part.model) part.model->LoadTransformForMesh();
  }
  if (m_glow) m_glow->LoadTransformForMesh();
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
}

void CMolniiElektr::UpdateTempMatrix() {
  // The base goes first, so the models receive the matrix as it stands after its update.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  for (SMolniyaPart& part : m_parts) {
    if (part.model) part.model->SetWorldMatrix3D(GetTempMatrix3D());
  }
  if (m_glow) m_glow->SetWorldMatrix3D(GetTempMatrix3D());
}

// Fills at most count entries and returns how many were written. Models without a name take no
// slot, and the glow comes last.
int CMolniiElektr::GetModelsNames(zel_string* names, int count) {
  int written = 0;
  for (SMolniyaPart& part : m_parts) {
    if (written >= count) break;
    if (!part.model) continue;
    const wchar_t* name = part.model->GetMesh().GetNameModel();
    if (name && *name) names[written++] = name;
  }
  if (m_glow && written < count) {
    const wchar_t* name = m_glow->GetMesh().GetNameModel();
    if (name && *name) names[written++] = name;
  }
  return written;
}
