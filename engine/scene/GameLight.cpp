#include "scene/GameLight.h"

#include "render/BaseRenderSystem.h"

namespace zelgame {

CGameLight::CGameLight(const CGameLight& other) : CBaseObject(other), Light(other.Light) {}

CGameLight& CGameLight::operator=(const CGameLight& other) {
  CBaseObject::operator=(other);
  Light = other.Light;
  return *this;
}

CGameLight::~CGameLight() { DeleteLight(); }

void CGameLight::DeleteLight() {
  // A handle without a light has nothing to give back: the render system is not asked (nor
  // created for it, as in a destructor that runs after it was destroyed).
  if (!Light.GetManager()) return;
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) render->DeleteLight(Light);
}

HRESULT CGameLight::Load(TiXmlElement* element, uint32_t flags) {
  (void)element;
  (void)flags;
  return 0;
}

HRESULT CGameLight::Render() { return 0; }

HRESULT CGameLight::Update(float frameTime, CMouseCursor* cursor) {
  (void)frameTime;
  (void)cursor;
  return 0;
}

HRESULT CGameLight::ReInit() { return 0; }

HRESULT CGameLight::Release(int mode) {
  (void)mode;
  DeleteLight();
  return 0;
}

int CGameLight::Init(const wchar_t* name) {
  SetName(name);
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) render->CreateLight(Light);
  return 1;
}

int CGameLight::Enable(bool on) { return Light.Enable(on); }

}  // namespace zelgame
