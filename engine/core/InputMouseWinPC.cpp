/*
 * Turns the polled system cursor into pointer events for the base mouse and applies the wanted
 * cursor visibility to the system. PreCallbacksUpdate converts the position to client coordinates
 * and hands it to OnPointer, while Update runs the base, tests m_position against the client
 * rectangle and then shows or hides the cursor. The outcome of that test is kept in
 * m_cursorOutside, which later visibility requests between updates also use.
 */
#include "core/InputMouseWinPC.h"

#include "core/DeviceBackLightWinPC.h"
#include "core/GlobalInstance.h"
#include "core/WindowSystemWinPC.h"
#include "platform/os/CursorOs.h"
#include "platform/os/InputOs.h"

namespace zelcore {

namespace {

CInputMouseWinPC* g_mouse = nullptr;

HWND GameWindow() {
  CWindowSystemWinPC* ws = CGlobalWindowSystemGetInstance2();
  return ws ? ws->GetHWND() : nullptr;
}

// ShowCursor steps a display counter and returns its new value; the cursor shows from 0 upwards.
// From -3 this takes three calls, returning -2, -1 and 0.
void ShowUntilVisible() {
  while (zelos::ShowCursor(TRUE) < 0) {
  }
}

void HideUntilHidden() {
  while (zelos::ShowCursor(FALSE) >= 0) {
  }
}

}  // namespace

CInputMouseWinPC::CInputMouseWinPC() : m_arrow(zelos::LoadCursorW(nullptr, IDC_ARROW)) {
  m_touchInput = 0;
}

CInputMouseWinPC::~CInputMouseWinPC() {
  // The default is set before the update because the update reads it when the visibility stack is
  // empty.
  m_cursorVisible = 1;
  UpdateVisibleSysCursor(false);
}

HRESULT CInputMouseWinPC::Init() {
  const HRESULT hr = CBaseInputMouse::Init();
  m_timer.ZeroTimer();
  POINT p;
  if (zelos::GetCursorPos(&p))
    m_position = zelmath::Vec3<float>(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
  return hr;
}

void CInputMouseWinPC::MoveTo(float x, float y) {
  const bool same = m_position.x == x && m_position.y == y;
  m_position.x = x;
  m_position.y = y;
  // Nothing is sent to the system for an unchanged position. The test compares floats, so going
  // from 10.2 to 10.7 still calls SetCursorPos, although both truncate to 10.
  if (same) return;
  POINT p;
  p.x = static_cast<LONG>(x);
  p.y = static_cast<LONG>(y);
  zelos::ClientToScreen(GameWindow(), &p);
  zelos::SetCursorPos(p.x, p.y);
}

void CInputMouseWinPC::SetPosition(const zelmath::Vec3<float>& position) { MoveTo(position.x, position.y); }
void CInputMouseWinPC::SetPosition(const zelmath::Vec2<float>& position) { MoveTo(position.x, position.y); }

void CInputMouseWinPC::PreCallbacksUpdate() {
  POINT p;
  if (zelos::GetCursorPos(&p)) {
    zelos::ScreenToClient(GameWindow(), &p);
    SUpdatePointerInfo move;
    move.id = kMousePointer;
    move.x = p.x;
    move.y = p.y;
    move.flags = 0;
    OnPointer(&move);
    // A button let go outside the window sent no release: make one.
    const struct {
      int virtualKey;
      uint8_t button;
      uint32_t id;
    } buttons[] = {{VK_LBUTTON, 0, kMousePointer}, {VK_RBUTTON, 1, 1}, {VK_MBUTTON, 2, 2}};
    for (const auto& b : buttons) {
      // Only a button the base still holds as pressed, but which the system reports as up, gets a
      // release; it carries the position just polled.
      if (!vKeysNew[b.button] || (zelos::GetKeyState(b.virtualKey) & 0x80)) continue;
      SUpdatePointerInfo release;
      release.id = b.id;
      release.x = p.x;
      release.y = p.y;
      release.flags = 2;
      OnPointer(&release);
    }
  }
  CBaseInputMouse::PreCallbacksUpdate();
}

HRESULT CInputMouseWinPC::Update() {
  if (GetQueuedEvents() > 0) {
    if (CBaseDeviceBackLight* light = CGlobalDeviceBackLightGetInstance()) light->On();
  }
  CBaseInputMouse::Update();
  // Must come before UpdateVisibleSysCursor, which picks its branch by this flag.
  m_cursorOutside = IsCursorInWindow() ? 0 : 1;
  UpdateVisibleSysCursor(false);
  return S_OK;
}

bool CInputMouseWinPC::IsCursorInWindow() {
  CWindowSystemWinPC* ws = CGlobalWindowSystemGetInstance2();
  if (!ws || !ws->GetHWND()) return false;
  const RECT r = ws->GetClientRect();
  const int x = static_cast<int>(m_position.x), y = static_cast<int>(m_position.y);
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool CInputMouseWinPC::CursorHidden(bool* known) {
  CURSORINFO info;
  info.cbSize = sizeof(CURSORINFO);
  *known = zelos::GetCursorInfo(&info) != FALSE;
  // The flags are read only when the query succeeded. On failure the result is false and `known`
  // tells the caller not to take that as visible.
  return *known && !(info.flags & CURSOR_SHOWING);
}

void CInputMouseWinPC::UpdateVisibleSysCursor(bool force) {
  // The top of the stack overrides m_cursorVisible, which counts only while the stack is empty.
  const bool wanted = m_visibleStack.empty() ? m_cursorVisible != 0 : m_visibleStack.back();
  bool known = false;
  const bool hidden = CursorHidden(&known);
  if (m_cursorOutside) {
    if (hidden) ShowUntilVisible();
    return;
  }
  if (!known) return;
  if (wanted) {
    // With `force` the arrow is set again even if the cursor already shows.
    if (hidden || force) {
      ShowUntilVisible();
      zelos::SetCursor(m_arrow);
    }
  } else if (!hidden) {
    HideUntilHidden();
  }
}

void CInputMouseWinPC::SetVisibleSystemCursor(bool visible, bool force) {
  CBaseInputMouse::SetVisibleSystemCursor(visible, force);
  UpdateVisibleSysCursor(force);
}

// Bypasses the stack and m_cursorVisible, so the next Update can undo it: a cursor shown here
// inside the window is hidden again when the wanted state is hidden.
void CInputMouseWinPC::ShowSystemCursor(bool show) {
  bool known = false;
  const bool hidden = CursorHidden(&known);
  if (show) {
    if (hidden) ShowUntilVisible();
  } else if (IsCursorInWindow() && known && !hidden) {
    HideUntilHidden();
  }
}

void CInputMouseWinPC::SetArrowSystemCursor() { zelos::SetCursor(m_arrow); }

CBaseInputMouse* CGlobalMouseGetInstance() { return CGlobalMouseGetInstance2(); }

CInputMouseWinPC* CGlobalMouseGetInstance2() { return GetOrCreateGlobal(g_mouse); }

bool GlobalMouseExists() { return g_mouse != nullptr; }

void GlobalMouseDestroy() { DestroyGlobal(g_mouse); }

}  // namespace zelcore
