// zelcore::CBaseLightManager: the light manager as the render system drives it: draw
// preparation and the device-loss steps. This form holds no lights yet, so it sends nothing.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelcore {

struct SPreDrawInfo;

class CBaseLightManager {
 public:
  CBaseLightManager() = default;
  virtual ~CBaseLightManager() = default;

  CBaseLightManager(const CBaseLightManager&) = delete;
  CBaseLightManager& operator=(const CBaseLightManager&) = delete;

  virtual void DisableAllLights() {}
  virtual void PreDraw(SPreDrawInfo& info, bool force) {
    (void)info;
    (void)force;
  }
  virtual int PreReset() { return 1; }
  virtual int Reset() { return 1; }
  virtual HRESULT PreReInit() { return 0; }
  virtual HRESULT ReInit() { return 0; }
};

}  // namespace zelcore
