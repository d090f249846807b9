// The light manager's records, slot assignment and the sending of changed slots before a draw.
#include "render/BaseLightManager.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "render/Light.h"

namespace zelcore {

// Keeps light records in m_lights, indexed by ID, and lends the hardware slots to enabled lights.
// Setters and EnableLight only write records and raise flags on the slot and on m_changed; PreDraw
// later turns those flags into calls of SetLightPlatform and LightEnablePlatform, the hooks for a
// derived device class. A record's Slot and a slot's LightID point at each other, so code that
// changes one must change both. IDs of deleted lights are reused through m_freeIDs.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\BaseLightManager";

CBaseLightManager::CBaseLightManager() = default;

// Only the tables go here: a derived device side calls Release while it can still reach the
// device.
CBaseLightManager::~CBaseLightManager() {
  // False keeps the device out of it: the derived part is already destroyed here, and a virtual
  // call would reach only the base stubs that return 0.
  DisableAllLights(false);
  m_lights.clear();
}

const SLightInfo* CBaseLightManager::GetLightInfo(int id) const {
  return id >= 0 && id < int(m_lights.size()) ? &m_lights[size_t(id)] : nullptr;
}

int CBaseLightManager::GetSlotLight(int slot) const {
  return slot >= 0 && slot < kHardwareSlots ? m_slots[slot].LightID : -1;
}

bool CBaseLightManager::IsValidLightID(int id, const wchar_t* caller) {
  if (id >= 0 && id < int(m_lights.size())) return true;
  return ZEL_FAIL(false, "", kSource, L"%s. Invalid ID light. ID = %i", caller, id);
}

int CBaseLightManager::SetLightPlatform(int, SD3DLight*) { return 0; }
int CBaseLightManager::LightEnablePlatform(int, bool) { return 0; }

// Flags what the device has to be told again: slots with an enabled light send parameters and
// switch, empty slots send off. Nothing reaches the device until PreDraw.
HRESULT CBaseLightManager::ReInit() {
  m_changed = true;
  for (SSlot& slot : m_slots) {
    if (slot.LightID >= 0) {
      if (m_lights[size_t(slot.LightID)].Enabled) slot.EnableChanged = slot.ParamsChanged = true;
    } else {
      slot.EnableChanged = true;
    }
  }
  return 0;
}

int CBaseLightManager::CreateLight(CLight& light) {
  // A light that already has an ID gives it up first, so one CLight does not hold two records.
  DeleteLight(light);
  int id;
  if (!m_freeIDs.empty()) {
    id = m_freeIDs.back();
    m_freeIDs.pop_back();
  } else {
    id = int(m_lights.size());
    m_lights.emplace_back();
  }
  m_lights[size_t(id)].Reset();
  m_liveIDs.push_back(id);
  light.m_id = id;
  light.m_manager = this;
  return 1;
}

int CBaseLightManager::EnableLight(CLight& light, bool on) {
  const int id = light.m_id;
  if (!IsValidLightID(id, L"EnableLight")) return 0;
  SLightInfo& info = m_lights[size_t(id)];
  if (on) {
    if (info.Enabled) return 1;
    info.Enabled = true;
    // Takes the first empty slot. With all slots taken the light stays enabled with Slot -1 and is
    // not sent, and the result is still 1.
    info.Slot = -1;
    for (int i = 0; i < m_hardwareSlots; ++i) {
      if (m_slots[i].LightID != -1) continue;
      m_slots[i].LightID = id;
      m_slots[i].EnableChanged = m_slots[i].ParamsChanged = true;
      info.Slot = i;
      m_changed = true;
      break;
    }
    return 1;
  }
  if (info.Enabled) {
    info.Enabled = false;
    for (SSlot& slot : m_slots) {
      if (slot.LightID != id) continue;
      slot.LightID = -1;
      slot.EnableChanged = true;
    }
    info.Slot = -1;
    m_changed = true;
  }
  return 1;
}

bool CBaseLightManager::IsEnableLight(CLight& light) {
  if (!IsValidLightID(light.m_id, L"IsEnableLight")) return false;
  return m_lights[size_t(light.m_id)].Enabled;
}

void CBaseLightManager::SendEnable(int slot, int id, bool on) {
  if (LightEnablePlatform(slot, on)) return;
  if (id >= 0) {
    ZEL_LOG_ERROR("", kSource, L"EnableLight. LightEnablePlatform ID = %i d3dslot = %i.", id, slot);
  } else {
    ZEL_LOG_ERROR("", kSource, L"EnableLight. LightEnablePlatform d3dslot = %i.", slot);
  }
}

void CBaseLightManager::DisableAllLights(bool callDevice) {
  for (int i = 0; i < m_hardwareSlots; ++i) {
    SSlot& slot = m_slots[i];
    if (slot.LightID < 0) continue;
    SLightInfo& info = m_lights[size_t(slot.LightID)];
    if (callDevice) SendEnable(i, slot.LightID, false);
    info.Slot = -1;
    info.Enabled = false;
    slot.LightID = -1;
    slot.EnableChanged = true;
    m_changed = true;
  }
}

int CBaseLightManager::DeleteLight(CLight& light) {
  const int id = light.m_id;
  if (id == -1) return 1;
  if (!IsValidLightID(id, L"DeleteLight")) return 0;
  // Disabling first empties the slot; otherwise the slot would carry over to the next light that
  // gets this ID.
  EnableLight(light, false);
  m_liveIDs.erase(std::remove(m_liveIDs.begin(), m_liveIDs.end(), id), m_liveIDs.end());
  m_freeIDs.push_back(id);
  light.Zero();
  return 1;
}

int CBaseLightManager::CloneLight(CLight& target, const CLight& source) {
  if (target.m_id < 0 || target.m_id >= int(m_lights.size())) CreateLight(target);
  SD3DLight params;
  // A light of this manager is read from its record; a light of another manager, or of none, is
  // read from its own m_light copy.
  if (source.m_manager == this) {
    if (!IsValidLightID(source.m_id, L"CloneLight")) return 0;
    params = m_lights[size_t(source.m_id)].Light;
  } else {
    params = source.m_light;
  }
  // Taken after CreateLight, which may grow m_lights and move its records.
  SLightInfo& info = m_lights[size_t(target.m_id)];
  info.Light = params;
  target.m_light = source.m_light;
  if (info.Slot >= 0) {
    m_slots[info.Slot].ParamsChanged = true;
    m_changed = true;
  }
  target.m_manager = this;
  return 1;
}

template <typename TApply>
int CBaseLightManager::SetParameter(CLight& light, const wchar_t* caller, TApply apply) {
  // Writes the change to the record PreDraw sends and to the light's own copy, which CloneLight
  // reads across managers. A light without a slot is only stored; getting a slot later flags its
  // parameters.
  if (!IsValidLightID(light.m_id, caller)) return 0;
  SLightInfo& info = m_lights[size_t(light.m_id)];
  apply(info.Light);
  apply(light.m_light);
  if (info.Slot >= 0) {
    m_slots[info.Slot].ParamsChanged = true;
    m_changed = true;
  }
  return 1;
}

// Each use defines one setter; the stringized name gives the log its caller text, such as
// L"SetRange".
#define ZEL_LIGHT_MANAGER_SETTER(Name, Type, Field)                                          \
  int CBaseLightManager::Name(CLight& light, Type value) {                                   \
    return SetParameter(light, L## #Name, [&value](SD3DLight& params) { params.Field = value; }); \
  }

ZEL_LIGHT_MANAGER_SETTER(SetType, ED3D_LIGHT_TYPE, Type)
ZEL_LIGHT_MANAGER_SETTER(SetDiffuse, const SRGBColor&, Diffuse)
ZEL_LIGHT_MANAGER_SETTER(SetSpecular, const SRGBColor&, Specular)
ZEL_LIGHT_MANAGER_SETTER(SetAmbient, const SRGBColor&, Ambient)
ZEL_LIGHT_MANAGER_SETTER(SetPosition, const zelmath::Vec3<float>&, Position)
ZEL_LIGHT_MANAGER_SETTER(SetDirection, const zelmath::Vec3<float>&, Direction)
ZEL_LIGHT_MANAGER_SETTER(SetRange, float, Range)
ZEL_LIGHT_MANAGER_SETTER(SetFalloff, float, Falloff)
ZEL_LIGHT_MANAGER_SETTER(SetTheta, float, Theta)
ZEL_LIGHT_MANAGER_SETTER(SetPhi, float, Phi)
ZEL_LIGHT_MANAGER_SETTER(SetAttenuation0, float, Attenuation0)
ZEL_LIGHT_MANAGER_SETTER(SetAttenuation1, float, Attenuation1)
ZEL_LIGHT_MANAGER_SETTER(SetAttenuation2, float, Attenuation2)

#undef ZEL_LIGHT_MANAGER_SETTER

void CBaseLightManager::PreDraw(SPreDrawInfo& info, bool force) {
  (void)info;
  // force skips only this exit; the slot flags still decide what is sent.
  if (!m_changed && !force) return;
  for (int i = 0; i < m_hardwareSlots; ++i) {
    SSlot& slot = m_slots[i];
    if (slot.LightID >= 0) {
      SLightInfo& light = m_lights[size_t(slot.LightID)];
      if (slot.ParamsChanged && light.Enabled) {
        // Parameters go out before the enable, so the light does not come on with old values.
        // EnableChanged is then cleared to avoid a second enable call.
        if (!SetLightPlatform(i, &light.Light)) {
          ZEL_LOG_ERROR("", kSource, L"PreDraw. SetLightPlatform ID = %i d3dslot = %i.", slot.LightID, i);
        }
        SendEnable(i, slot.LightID, true);
        slot.EnableChanged = false;
      }
      if (slot.EnableChanged) SendEnable(i, slot.LightID, light.Enabled);
    } else if (slot.EnableChanged) {
      SendEnable(i, -1, false);
    }
    // Cleared after a failed call too, so an error is not repeated on every draw.
    slot.EnableChanged = slot.ParamsChanged = false;
  }
  m_changed = false;
}

int CBaseLightManager::Reset() {
  for (SSlot& slot : m_slots) slot.EnableChanged = slot.ParamsChanged = true;
  m_changed = true;
  return 1;
}

HRESULT CBaseLightManager::Release() {
  // Runs while the records exist, since it looks up each slot's light in m_lights.
  DisableAllLights(true);
  m_lights.clear();
  m_liveIDs.clear();
  m_freeIDs.clear();
  m_changed = false;
  return 0;
}

}  // namespace zelcore
