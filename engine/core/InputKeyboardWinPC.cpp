/*
 * Moves the last key table to m_previous before polling a new one into m_current, so the two can
 * be compared for changes; any key in use also turns the backlight on.
 */
#include "core/InputKeyboardWinPC.h"

#include <cstring>

#include "core/DeviceBackLightWinPC.h"
#include "core/GlobalInstance.h"
#include "platform/os/InputOs.h"

namespace zelcore {

namespace {
CInputKeyboardWinPC* g_keyboard = nullptr;
}

HRESULT CInputKeyboardWinPC::Update() {
  std::memcpy(m_previous, m_current, sizeof(m_previous));
  std::memset(m_current, 0, sizeof(m_current));
  zelos::GetKeyboardState(m_current);
  // Entries 200 to 210, both included, are cleared before the base update, which therefore sees
  // them as up.
  for (int key = 200; key <= 210; ++key) m_current[key] = 0;
  CBaseInputKeyboard::Update();
  if (IsAnyVKeys()) {
    if (CBaseDeviceBackLight* light = CGlobalDeviceBackLightGetInstance()) light->On();
  }
  return S_OK;
}

CBaseInputKeyboard* CGlobalKeyboardGetInstance() { return CGlobalKeyboardGetInstance2(); }

CInputKeyboardWinPC* CGlobalKeyboardGetInstance2() { return GetOrCreateGlobal(g_keyboard); }

bool GlobalKeyboardExists() { return g_keyboard != nullptr; }

void GlobalKeyboardDestroy() { DestroyGlobal(g_keyboard); }

}  // namespace zelcore
