/*
 * Builds the desktop back-light keeper around a timer it creates and frees itself, and holds the
 * one process-wide instance that both accessors share.
 */
#include "core/DeviceBackLightWinPC.h"

#include <new>

#include "core/GlobalInstance.h"

namespace zelcore {

namespace {
CDeviceBackLightWinPC* g_backLight = nullptr;
}

CDeviceBackLightWinPC::CDeviceBackLightWinPC(float defaultTime) : CBaseDeviceBackLight(defaultTime) {
  // A failed allocation leaves m_timer null instead of throwing.
  m_timer = new (std::nothrow) CTimerWinPC();
}

CDeviceBackLightWinPC::~CDeviceBackLightWinPC() {
  delete m_timer;
  // The base destructor runs next and finds null, not a freed pointer.
  m_timer = nullptr;
}

CBaseDeviceBackLight* CGlobalDeviceBackLightGetInstance() { return CGlobalDeviceBackLightGetInstance2(); }

CDeviceBackLightWinPC* CGlobalDeviceBackLightGetInstance2() { return GetOrCreateGlobal(g_backLight); }

bool GlobalDeviceBackLightExists() { return g_backLight != nullptr; }

void GlobalDeviceBackLightDestroy() { DestroyGlobal(g_backLight); }

}  // namespace zelcore
