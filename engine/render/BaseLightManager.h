// zelcore::CBaseLightManager: one record per light with its parameters and enabled state, and
// two hardware light slots: an enabled light takes the first free slot, and at most two lights
// shine at a time (a light enabled while both slots are taken stays enabled without a slot and
// does not move into one that frees later). Changes are only flagged here; PreDraw sends the
// flagged slots through the platform operations, which a device side supplies (they fail here).
// Main thread only.
#pragma once

#include <vector>

#include "platform/os/WinTypes.h"
#include "render/LightTypes.h"

namespace zelcore {

struct SPreDrawInfo;
class CLight;

class CBaseLightManager {
 public:
  static const int kHardwareSlots = 2;

  CBaseLightManager();
  virtual ~CBaseLightManager();

  CBaseLightManager(const CBaseLightManager&) = delete;
  CBaseLightManager& operator=(const CBaseLightManager&) = delete;

  // Device lights are sent again before the next draw. 0.
  virtual HRESULT ReInit();
  virtual HRESULT PreReInit() { return 0; }
  // Gives `light` a new, disabled light (after deleting the one it had). 1.
  virtual int CreateLight(CLight& light);
  virtual int EnableLight(CLight& light, bool on);
  virtual bool IsEnableLight(CLight& light);
  // Frees every hardware slot (switching the device lights off with `callDevice`); lights
  // enabled without a slot stay enabled.
  virtual void DisableAllLights(bool callDevice = true);
  // 1, also for an empty handle; 0 for an invalid ID.
  virtual int DeleteLight(CLight& light);
  // Copies the parameters of `source` into `target` (creating a light for it when it has none).
  virtual int CloneLight(CLight& target, const CLight& source);
  virtual int SetType(CLight& light, ED3D_LIGHT_TYPE type);
  virtual int SetDiffuse(CLight& light, const SRGBColor& color);
  virtual int SetSpecular(CLight& light, const SRGBColor& color);
  virtual int SetAmbient(CLight& light, const SRGBColor& color);
  virtual int SetPosition(CLight& light, const zelmath::Vec3<float>& position);
  virtual int SetDirection(CLight& light, const zelmath::Vec3<float>& direction);
  virtual int SetRange(CLight& light, float range);
  virtual int SetFalloff(CLight& light, float falloff);
  virtual int SetTheta(CLight& light, float radians);
  virtual int SetPhi(CLight& light, float radians);
  virtual int SetAttenuation0(CLight& light, float value);
  virtual int SetAttenuation1(CLight& light, float value);
  virtual int SetAttenuation2(CLight& light, float value);
  // Sends the flagged slots (all of them with `force`).
  virtual void PreDraw(SPreDrawInfo& info, bool force);
  // Device lights are sent again before the next draw. 1.
  virtual int Reset();
  virtual int PreReset() { return 1; }
  virtual HRESULT Release();

  // Read-only views for diagnostics and tests.
  int GetLightCount() const { return int(m_lights.size()); }
  const SLightInfo* GetLightInfo(int id) const;
  // The light in a hardware slot, -1 when free.
  int GetSlotLight(int slot) const;

 protected:
  struct SSlot {
    int LightID = -1;
    bool EnableChanged = false;
    bool ParamsChanged = false;
  };

  virtual bool IsValidLightID(int id, const wchar_t* caller);
  virtual int SetLightPlatform(int slot, SD3DLight* light);
  virtual int LightEnablePlatform(int slot, bool on);
  // Sends the enable state of a slot; logs a failure with the light's ID (-1: none).
  void SendEnable(int slot, int id, bool on);
  // Stores one parameter in the record and the handle's copy and flags the light's slot.
  template <typename TApply>
  int SetParameter(CLight& light, const wchar_t* caller, TApply apply);

  int m_hardwareSlots = kHardwareSlots;
  std::vector<SLightInfo> m_lights;
  std::vector<int> m_liveIDs;
  std::vector<int> m_freeIDs;
  SSlot m_slots[kHardwareSlots];
  bool m_changed = false;
};

}  // namespace zelcore
