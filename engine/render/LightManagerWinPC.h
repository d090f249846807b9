// zelcore::CLightManagerWinPC: the light manager's Direct3D 9 side: a light's parameters and
// its enable state go to the device's light slots of the same index. A light of type 0 (never
// set) goes out as a point light.
#pragma once

#include "render/BaseLightManager.h"

namespace zelcore {

class CLightManagerWinPC : public CBaseLightManager {
 public:
  CLightManagerWinPC() = default;
  ~CLightManagerWinPC() override;

 protected:
  int SetLightPlatform(int slot, SD3DLight* light) override;
  int LightEnablePlatform(int slot, bool on) override;
};

}  // namespace zelcore
