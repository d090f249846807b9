#include "core/DeviceBackLightWinPC.h"

#include <new>

namespace zelcore {

namespace {
CDeviceBackLightWinPC* g_backLight = nullptr;
}

CDeviceBackLightWinPC::CDeviceBackLightWinPC(float defaultTime) : CBaseDeviceBackLight(defaultTime) {
  m_timer = new (std::nothrow) CTimerWinPC();
}

CDeviceBackLightWinPC::~CDeviceBackLightWinPC() {
  delete m_timer;
  m_timer = nullptr;
}

CBaseDeviceBackLight* CGlobalDeviceBackLightGetInstance() { return CGlobalDeviceBackLightGetInstance2(); }

CDeviceBackLightWinPC* CGlobalDeviceBackLightGetInstance2() {
  if (!g_backLight) g_backLight = new (std::nothrow) CDeviceBackLightWinPC(20.0f);
  return g_backLight;
}

void GlobalDeviceBackLightDestroy() {
  delete g_backLight;
  g_backLight = nullptr;
}

}  // namespace zelcore
