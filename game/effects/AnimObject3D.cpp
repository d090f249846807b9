/*
 * Turns one scene element into a running animation and then passes drawing, updating, alpha and
 * resource calls on to it. Loading clears the old state, reads the settings, loads the animation
 * set, makes the animation, fetches the matrix that places it and starts playback, in that order.
 * m_animation stays null until a load gets far enough, so the forwarding methods test it first and
 * otherwise do nothing or return a neutral value. The name, blend and infinity settings stay
 * stored after a load, which lets the play methods start the same animation again later.
 */
#include "effects/AnimObject3D.h"

#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "scene/ModelAnimationManager.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\AnimObject3D";

CAnimObject3D::CAnimObject3D() : zelgame::CBaseGeometryObject(0) {}

CAnimObject3D::~CAnimObject3D() { CAnimObject3D::Release(0); }

zelmath::AABBox3<float> CAnimObject3D::GetAABBoxPr() {
  if (!m_animation) return zelgame::CBaseGeometryObject::GetAABBoxPr();
  return m_animation->GetAABBox(2);
}

int CAnimObject3D::Load(uint32_t flags) { return m_animation ? m_animation->Load(flags) : 1; }

int CAnimObject3D::UnLoad(uint32_t flags) { return m_animation ? m_animation->UnLoad(flags) : 1; }

HRESULT CAnimObject3D::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Clearing first means that a load failing further down can't leave the previous animation
  // running.
  Release(0);
  if (!element) return E_FAIL;
  const wchar_t* modelName = element->AttributeUpper(L"NameModel");
  // An absent attribute comes back as null, which a std::wstring can't be built from, so it
  // becomes an empty string here.
  const std::wstring model = modelName ? modelName : L"";
  std::wstring file = path ? path : L"";
  if (file.empty()) {
    if (const wchar_t* named = element->AttributeUpper(L"FileName")) file = named;
  }
  // The fields change only on a successful read, so a missing or malformed attribute keeps what
  // Release set: no blend, and looping.
  int value = 0;
  if (element->QueryIntAttributeUpper(L"Blend", &value) == zelxml::TIXML_SUCCESS) m_blend = value;
  if (element->QueryIntAttributeUpper(L"Infinity", &value) == zelxml::TIXML_SUCCESS) m_infinity = value;
  if (model.empty()) return E_FAIL;
  const wchar_t* set = element->AttributeUpper(L"NameAnimXml");
  if (!set) return E_FAIL;
  zelgame::CModelAnimationManager* manager = zelgame::CGlobalModelAnimationManagerGetInstance();
  if (!manager || !manager->LoadAnimations((std::wstring(L"Data/Animation/") + set).c_str())) return E_FAIL;
  const wchar_t* animation = element->AttributeUpper(L"NameAnim");
  if (!animation) return 0;

  // The nothrow form gives null when memory runs out, so that case shares the failure branch below
  // with an animation that does not load.
  m_animation.reset(new (std::nothrow) zelgame::CModelAnimation3D());
  m_animationName = animation;
  if (!m_animation || !m_animation->LoadAnimation(m_animationName.c_str(), flags)) {
    // Dropping the object makes later calls take the path without an animation. The name stays
    // stored until the next Release.
    m_animation.reset();
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load object anim 3d name = %ls", model.c_str());
  }
  // The matrix is kept in a field because LoadTransformForMesh applies it again later. Without a
  // render system it stays at the default matrix.
  m_modelTransform = Mat4();
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    render->GetMatrixTransform(m_modelTransform, file.c_str(), model.c_str());
  }
  SetLocationMatrix3D(m_modelTransform);
  // This must come before StartAnimation, which sets the value back to 0 for a blended animation
  // that plays once.
  m_animation->SetRender2D(1);
  StartAnimation();
  SavePos();
  return 0;
}

HRESULT CAnimObject3D::Render() {
  if (m_animation && IsUpdateForPriority()) m_animation->Render();
  return 0;
}

HRESULT CAnimObject3D::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (m_animation && IsUpdateForPriority()) m_animation->Update(frameTime, cursor);
  return 0;
}

// Deletes the owned animation, so a pointer taken from GetAnimation is dangling afterwards. The
// values set here are also the defaults for attributes the next load does not find.
HRESULT CAnimObject3D::Release(int mode) {
  m_animationName.clear();
  m_blend = 0;
  m_infinity = 1;
  m_modelTransform = Mat4();
  m_animation.reset();
  return zelgame::CBaseGeometryObject::Release(mode);
}

void CAnimObject3D::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_animation) m_animation->LoadTransformForMesh();
  // Puts the object back at the place found by the load, after the base and the animation have
  // reloaded their transforms.
  SetLocationMatrix3D(m_modelTransform);
  SavePos();
}

void CAnimObject3D::SetAlpha(float alpha) {
  if (m_animation) m_animation->SetAlpha(alpha);
}

float CAnimObject3D::GetAlpha() const { return m_animation ? m_animation->GetAlpha() : 1.0f; }

void CAnimObject3D::Stop(int mode) {
  if (!m_animation) return;
  // A looping animation plays on through mode 0, and modes other than 0 and 1 do nothing.
  if (mode == 1 || (mode == 0 && m_infinity == 0)) m_animation->Stop(0);
}

void CAnimObject3D::SetRender2D(int render2D) {
  if (m_animation) m_animation->SetRender2D(render2D);
}

void CAnimObject3D::UpdateTempMatrix() {
  // The base goes first, because the matrix handed to the animation is the one it rebuilds.
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  if (m_animation) m_animation->SetWorldMatrix3D(GetTempMatrix3D());
}

void CAnimObject3D::RenderAsOverlay(float alpha) {
  if (m_animation) m_animation->RenderAsOverlay(alpha);
}

// Uses m_animation without a test, so callers must have checked it.
void CAnimObject3D::QueueEmpty(bool blend) {
  if (blend) {
    m_animation->PlayBlend(L"", false, false, 0.0f, nullptr, nullptr);
  } else {
    m_animation->Play(L"", false, false, 0.0f, nullptr, nullptr);
  }
}

void CAnimObject3D::StartAnimation() {
  if (!m_animation) return;
  const wchar_t* name = m_animationName.c_str();
  // Infinity chooses between loop and once, blend between blended and plain. The loops return
  // early because no empty entry may follow them.
  if (m_infinity != 0) {
    if (m_blend != 0) {
      m_animation->PlayBlendLoop(name, true, false, 0.0f, nullptr, nullptr);
    } else {
      m_animation->PlayLoop(name, true, false, 0.0f, nullptr, nullptr);
    }
    return;
  }
  if (m_blend != 0) {
    m_animation->SetRender2D(0);
    m_animation->PlayBlend(name, true, false, 0.0f, nullptr, nullptr);
  } else {
    m_animation->Play(name, true, false, 0.0f, nullptr, nullptr);
  }
  // The closing entry is a plain one even after a blended start, while PlayBlend queues a blended
  // one.
  QueueEmpty(false);
}

// Plays once whatever the loaded settings say. Those settings stay as they are, so Stop with mode
// 0 still goes by the loaded infinity value.
void CAnimObject3D::Play() {
  if (!m_animation) return;
  m_animation->Play(m_animationName.c_str(), true, false, 0.0f, nullptr, nullptr);
  QueueEmpty(false);
}

void CAnimObject3D::PlayLoop() {
  if (m_animation) m_animation->PlayLoop(m_animationName.c_str(), true, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::PlayBlend() {
  if (!m_animation) return;
  m_animation->SetRender2D(0);
  m_animation->PlayBlend(m_animationName.c_str(), true, false, 0.0f, nullptr, nullptr);
  QueueEmpty(true);
}

void CAnimObject3D::PlayBlendLoop() {
  if (m_animation) m_animation->PlayBlendLoop(m_animationName.c_str(), true, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::SetRenderSettings(const wchar_t* name, int id) {
  if (m_animation) m_animation->SetRenderSettings(name, id);
}

int CAnimObject3D::IsState() { return m_animation ? m_animation->IsState() : 0; }
