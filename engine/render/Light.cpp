// The light handle: every change goes through the light manager, which sends it to the device.
#include "render/Light.h"

#include "render/BaseLightManager.h"

namespace zelcore {

// Forwards light operations to the manager the handle is attached to, while setters also keep the
// value in a local copy that the getters read. The manager pointer decides each path: without one,
// setters still store their value but return 0, and enabling does nothing.
CLight::CLight() = default;

// Light records have no reference count: a copy would share one, so it starts empty.
CLight::CLight(const CLight& source) { (void)source; }

// Assigning to a handle without a manager changes nothing, not even the local copy;
// self-assignment is skipped too.
CLight& CLight::operator=(const CLight& source) {
  if (this != &source && m_manager) m_manager->CloneLight(*this, source);
  return *this;
}

CLight::~CLight() {
  if (m_manager) {
    m_manager->DeleteLight(*this);
  } else {
    Zero();
  }
}

// Only forgets the ID and manager; it does not delete the manager's record, so an attached handle
// must go through DeleteLight.
void CLight::Zero() {
  m_id = -1;
  m_light = SD3DLight::Zero();
  m_manager = nullptr;
}

HRESULT CLight::Clone(const CLight& source) {
  return m_manager ? m_manager->CloneLight(*this, source) : E_FAIL;
}

// The on/off state is not kept in the handle, so IsEnable has to ask the manager.
int CLight::Enable(bool on) { return m_manager ? m_manager->EnableLight(*this, on) : 0; }
bool CLight::IsEnable() { return m_manager && m_manager->IsEnableLight(*this); }

HRESULT CLight::Release() {
  if (m_manager) return m_manager->DeleteLight(*this);
  Zero();
  return 0;
}

// Name must match a manager method taking the handle and the value.
#define ZEL_LIGHT_SETTER(Name, Type, Field)             \
  int CLight::Name(Type value) {                         \
    m_light.Field = value;                               \
    return m_manager ? m_manager->Name(*this, value) : 0; \
  }

ZEL_LIGHT_SETTER(SetType, ED3D_LIGHT_TYPE, Type)
ZEL_LIGHT_SETTER(SetDiffuse, const SRGBColor&, Diffuse)
ZEL_LIGHT_SETTER(SetSpecular, const SRGBColor&, Specular)
ZEL_LIGHT_SETTER(SetAmbient, const SRGBColor&, Ambient)
ZEL_LIGHT_SETTER(SetPosition, const zelmath::Vec3<float>&, Position)
ZEL_LIGHT_SETTER(SetDirection, const zelmath::Vec3<float>&, Direction)
ZEL_LIGHT_SETTER(SetRange, float, Range)
ZEL_LIGHT_SETTER(SetFalloff, float, Falloff)
ZEL_LIGHT_SETTER(SetAttenuation0, float, Attenuation0)
ZEL_LIGHT_SETTER(SetAttenuation1, float, Attenuation1)
ZEL_LIGHT_SETTER(SetAttenuation2, float, Attenuation2)
ZEL_LIGHT_SETTER(SetTheta, float, Theta)
ZEL_LIGHT_SETTER(SetPhi, float, Phi)

#undef ZEL_LIGHT_SETTER

}  // namespace zelcore
