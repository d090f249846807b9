/*
 * Alternates between a still model and a randomly picked animation, with m_current as the switch:
 * -1 means the still model, otherwise it is a slot in m_animations. Update counts m_wait down
 * while the still model shows, then StartRandom draws the next wait and sets m_current; from then
 * on Update advances that animation until it stops and m_current returns to -1. Render and InRect
 * both go through Shown, so what is drawn and what is hit are the same object. The arrays of names
 * and animations share their slot numbers.
 */
#include "effects/ROModelAnimatoinList.h"

#include <new>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "scene/ModelAnimationManager.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\ROModelAnimatoinList";

namespace {

// Animation names are held to 74 characters.
const size_t kMaxName = 74;
// The random pick tries this often to leave out the animation kept for clicks.
const int kMaxRedraws = 64;

// A draw of 32767 gives exactly 1, so the upper end of a range can be reached.
float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

}  // namespace

CROModelAnimatoinList::CROModelAnimatoinList() : zelgame::CBaseGeometryObject(0) {}

CROModelAnimatoinList::~CROModelAnimatoinList() { CROModelAnimatoinList::Release(0); }

// Joins every loaded animation, not just the one showing, so the box does not change when the
// still model and an animation swap.
zelmath::AABBox3<float> CROModelAnimatoinList::GetAABBoxPr() {
  zelmath::AABBox3<float> box;
  if (m_model) box = m_model->GetAABBox(2);
  for (int i = 0; i < m_count; ++i) {
    if (m_animations[size_t(i)]) zelmath::JoinAABBox(box, m_animations[size_t(i)]->GetAABBox(2));
  }
  return box;
}

int CROModelAnimatoinList::Load(uint32_t flags) {
  if (m_model) return m_model->Load(flags);
  for (auto& animation : m_animations) {
    if (animation) animation->Load(flags);
  }
  // The second factor shortens the first wait to a random share of a full one: with T1 1 and T2 2,
  // two draws of 0.5 give 1.5 * 0.5 = 0.75.
  m_wait = (m_t1 + Random01() * (m_t2 - m_t1)) * Random01();
  m_current = -1;
  return 1;
}

int CROModelAnimatoinList::UnLoad(uint32_t flags) {
  if (m_model) return m_model->UnLoad(flags);
  for (auto& animation : m_animations) {
    if (animation) animation->UnLoad(flags);
  }
  return 1;
}

HRESULT CROModelAnimatoinList::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CROModelAnimatoinList::Load. Null xml element.");
  // Sets m_count back to 0, so a repeated Load fills the slots from the start. T1 and T2 are not
  // reset and keep their old values when the attributes are missing.
  Release(0);
  // Release leaves this flag alone, so loading from XML is what lifts an earlier Stop.
  m_stopped = 0;
  int smooth = 0;
  element->QueryIntAttributeUpper(L"Smooth", &smooth);
  const std::wstring sceneFile = path ? path : L"";

  bool placed = false;
  Vec3 position;
  if (zelgame::TiXmlElement* pos = element->FirstChildElementUpper("Pos")) {
    const wchar_t* name = pos->AttributeUpper(L"NameModel");
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    Mat4 transform;
    zelmath::AABBox3<float> box;
    // The position counts only if both lookups succeed; the box itself is not used further.
    if (name && render && render->GetMatrixTransform(transform, sceneFile.c_str(), name) &&
        render->GetAABBox(box, sceneFile.c_str(), name)) {
      position = Vec3(transform.m[3][0], transform.m[3][1], transform.m[3][2]);
      placed = true;
    }
  }
  if (zelgame::TiXmlElement* model = element->FirstChildElementUpper("Model")) {
    if (const wchar_t* name = model->AttributeUpper(L"NameModel")) {
      const wchar_t* file = model->AttributeUpper(L"FileModel");
      if (!file) file = sceneFile.c_str();
      m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
      if (m_model && !m_model->LoadModel(file, name, flags | 0x8)) m_model.reset();
    }
    model->QueryFloatAttributeUpper(L"T1", &m_t1);
    model->QueryFloatAttributeUpper(L"T2", &m_t2);
  }
  zelgame::CModelAnimationManager* manager = zelgame::CGlobalModelAnimationManagerGetInstance();
  for (zelgame::TiXmlElement* anim = element->FirstChildElementUpper("Anim"); anim;
       anim = anim->NextSiblingElementUpper("Anim")) {
    // Tested before the slot is used, because the arrays hold exactly kMaxAnimations entries.
    if (m_count >= kMaxAnimations) {
      ZEL_LOG_WARNING("", kSource, L"CROModelAnimatoinList::Load. More than %d animations: the rest ignored.",
                      kMaxAnimations);
      break;
    }
    const size_t slot = size_t(m_count);
    const wchar_t* name = anim->AttributeUpper(L"Name");
    std::wstring animationName = name ? name : L"";
    if (animationName.size() > kMaxName) {
      ZEL_LOG_WARNING("", kSource, L"CROModelAnimatoinList::Load. Animation name too long: %ls",
                      animationName.c_str());
      // An empty name makes the load below be skipped, so the entry keeps its slot but has no
      // animation.
      animationName.clear();
    }
    m_names[slot] = animationName;
    if (const wchar_t* file = anim->AttributeUpper(L"File")) {
      if (manager) manager->LoadAnimations(file);
    }
    int click = 0;
    if (anim->QueryIntAttributeUpper(L"Click", &click) == zelxml::TIXML_SUCCESS && click != 0) {
      m_click = click;
      // Holds the slot number, so with several nonzero "Click" entries the last one wins.
      m_flagged = m_count;
    }
    m_animations[slot].reset(new (std::nothrow) zelgame::CModelAnimation3D());
    if (m_animations[slot] &&
        (animationName.empty() || !m_animations[slot]->LoadAnimation(animationName.c_str(), 0x10001))) {
      m_animations[slot].reset();
    }
    // Counted even when the load failed, which keeps names, animations and m_flagged in step.
    // StartRandom copes with the empty slot.
    ++m_count;
  }
  if (placed) {
    const int render2D = smooth == 0 ? 1 : 0;
    if (m_model) {
      m_model->SetPosition3D(position);
      m_model->SetRender2D(render2D);
    }
    for (auto& animation : m_animations) {
      if (!animation) continue;
      animation->SetPosition3D(position);
      animation->SetRender2D(render2D);
    }
  }
  return 0;
}

zelgame::CBaseObject* CROModelAnimatoinList::Shown() const {
  if (m_current == -1) return m_model.get();
  return GetAnimation(m_current);
}

HRESULT CROModelAnimatoinList::Render() {
  if (!IsUpdateForPriority()) return 0;
  if (zelgame::CBaseObject* shown = Shown()) shown->Render();
  return 0;
}

// Needs m_count of at least 1 because of the modulo; Update checks that. The wait is drawn first
// so that it is ready both when the slot proves empty and when the animation later ends.
void CROModelAnimatoinList::StartRandom() {
  m_wait = m_t1 + Random01() * (m_t2 - m_t1);
  int choice = zel::Rand() % m_count;
  for (int tries = 0; m_click == 2 && m_count >= 2 && choice == m_flagged && tries < kMaxRedraws; ++tries) {
    choice = zel::Rand() % m_count;
  }
  // Settles the pick if the redraws ran out, taking the slot after the flagged one: flagged 2 of 3
  // gives (2 + 1) % 3 = 0.
  if (m_click == 2 && m_count >= 2 && choice == m_flagged) choice = (m_flagged + 1) % m_count;
  zelgame::CModelAnimation3D* animation = GetAnimation(choice);
  if (!animation) {
    // An animation that failed to load: the still model stays and a new wait runs.
    return;
  }
  m_current = choice;
  animation->Play(m_names[size_t(choice)].c_str(), true, false, 0.0f, nullptr, nullptr);
}

HRESULT CROModelAnimatoinList::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority() || m_stopped) return 0;
  if (m_current == -1) {
    m_wait -= frameTime;
    // The wait has to fall below zero, so a wait of exactly 0 lasts until the next frame that
    // takes time.
    if (m_wait < 0.0f && m_count >= 1) StartRandom();
    return 0;
  }
  zelgame::CModelAnimation3D* animation = GetAnimation(m_current);
  if (!animation) {
    m_current = -1;
    return 0;
  }
  animation->Update(frameTime, nullptr);
  // The wait drawn in StartRandom has not been touched during playback and starts to run down on
  // the next Update.
  if (animation->IsState() == zelgame::STATE_ANIMATION_STOP) m_current = -1;
  return 0;
}

HRESULT CROModelAnimatoinList::Release(int mode) {
  (void)mode;
  m_model.reset();
  for (auto& animation : m_animations) animation.reset();
  for (auto& name : m_names) name.clear();
  m_count = 0;
  m_current = -1;
  m_click = 0;
  m_flagged = 0;
  return 0;
}

int CROModelAnimatoinList::InRect(zelmath::Rect2<float> rect) {
  zelgame::CBaseObject* shown = Shown();
  return shown ? shown->InRect(rect) : 0;
}

int CROModelAnimatoinList::GetModelsNames(zel_string* names, int count) {
  // Only the still model is reported, so one free entry in names is enough.
  if (count < 1 || !m_model) return 0;
  const wchar_t* name = m_model->GetMesh().GetNameModel();
  if (!name || !*name) return 0;
  names[0] = name;
  return 1;
}

// Hidden parts get the opacity too, so it already holds when the shown part changes.
void CROModelAnimatoinList::SetAlpha(float alpha) {
  if (m_model) m_model->GetMesh().SetAlphaAll(alpha);
  for (auto& animation : m_animations) {
    if (animation) animation->SetAlpha(alpha);
  }
}

void CROModelAnimatoinList::Stop(int mode) {
  if (mode != 2) return;
  // Halts Update only; Render goes on drawing whatever m_current selects.
  m_stopped = 1;
  for (auto& animation : m_animations) {
    if (animation) animation->Stop(0);
  }
}

void CROModelAnimatoinList::UpdateTempMatrix() {
  // The base call comes first because the matrix handed to the parts is read after it.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
  for (auto& animation : m_animations) {
    if (animation) animation->SetWorldMatrix3D(GetTempMatrix3D());
  }
}
