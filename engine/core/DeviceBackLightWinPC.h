// zelcore::CDeviceBackLightWinPC: the desktop form of the back-light keeper. A desktop display
// needs nothing to stay lit, so SetDeviceBackLightOn does nothing; it counts its calls so that
// the keeper's timing can be seen.
#pragma once

#include "core/BaseDeviceBackLight.h"

namespace zelcore {

class CDeviceBackLightWinPC : public CBaseDeviceBackLight {
 public:
  explicit CDeviceBackLightWinPC(float defaultTime = 20.0f);
  ~CDeviceBackLightWinPC() override;

  int GetLitCalls() const { return m_litCalls; }

 protected:
  void SetDeviceBackLightOn() override { ++m_litCalls; }

 private:
  int m_litCalls = 0;
};

// The singleton (20 s), created on first use; null when allocation fails.
CBaseDeviceBackLight* CGlobalDeviceBackLightGetInstance();
CDeviceBackLightWinPC* CGlobalDeviceBackLightGetInstance2();
void GlobalDeviceBackLightDestroy();
// Whether the singleton exists, without making it.
bool GlobalDeviceBackLightExists();

}  // namespace zelcore
