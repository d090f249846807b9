/*
 * Backs the window tests with one process-wide window whose messages are both recorded and turned
 * into keyboard characters and pointer events. OpenInputWindow empties the record, creates the
 * window with SGameWindow::Procedure and only then publishes the mouse and keyboard that Procedure
 * forwards to. InputFrame pumps the queue through Procedure before it updates the two devices, and
 * CloseInputWindow undoes the setup.
 */
#include "engine-window/GameWindow.h"

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DeviceBackLightWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/WindowSystemWinPC.h"
#include "platform/os/DisplayOs.h"
#include "support/TestSupport.h"

namespace moru_test {

std::vector<SRecordedMessage> SGameWindow::messages;
zelcore::CBaseInputKeyboard* SGameWindow::keyboard = nullptr;
zelcore::CBaseInputMouse* SGameWindow::mouse = nullptr;

namespace {
// The ids used here are 8 for moves and the left button, 1 right, 2 middle and 7 the wheel; flags
// are 0 for a move, 1 for a press and 2 for a release.
void Pointer(uint32_t id, int x, int y, uint8_t flags) {
  if (!SGameWindow::mouse) return;
  zelcore::SUpdatePointerInfo e;
  e.id = id;
  e.x = x;
  e.y = y;
  e.flags = flags;
  SGameWindow::mouse->OnPointer(&e);
}
}  // namespace

LRESULT SGameWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the switch, so messages that only reach DefWindowProcW can be checked too.
  messages.push_back(SRecordedMessage{message, wParam, lParam});
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_CHAR:
      if (keyboard) keyboard->OnChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_MOUSEMOVE: Pointer(8, x, y, 0); return 0;
    // The second press of a double click arrives as the DBLCLK message instead of a DOWN, so both
    // must count as a press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Pointer(8, x, y, 1); return 0;
    case WM_LBUTTONUP: Pointer(8, x, y, 2); return 0;
    case WM_RBUTTONDOWN: Pointer(1, x, y, 1); return 0;
    case WM_RBUTTONUP: Pointer(1, x, y, 2); return 0;
    case WM_MBUTTONDOWN: Pointer(2, x, y, 1); return 0;
    case WM_MBUTTONUP: Pointer(2, x, y, 2); return 0;
    // The wheel's signed delta travels in x, not a position: one notch forward gives x = 120.
    case WM_MOUSEWHEEL: Pointer(7, GET_WHEEL_DELTA_WPARAM(wParam), 0, 1); return 0;
    default: return zelos::DefWindowProcW(window, message, wParam, lParam);
  }
}

void SGameWindow::Pump() {
  MSG msg;
  while (zelos::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    zelos::TranslateMessage(&msg);
    zelos::DispatchMessageW(&msg);
  }
}

bool SGameWindow::Received(UINT message) { return Last(message) != nullptr; }

const SRecordedMessage* SGameWindow::Last(UINT message) {
  // Searched from the back for the newest match. The pointer goes into the vector, so pumping
  // further messages may invalidate it.
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->message == message) return &*it;
  return nullptr;
}

bool HaveDisplay() {
  int w = 0, h = 0;
  return zelos::GetDesktopSize(&w, &h) && w > 0 && h > 0;
}

void OpenInputWindow(const wchar_t* title, int width, int height, HWND* window,
                     zelcore::CInputMouseWinPC** mouse, zelcore::CInputKeyboardWinPC** keyboard) {
  SGameWindow::messages.clear();
  zelcore::CWindowSystemWinPC* ws = zelcore::CGlobalWindowSystemGetInstance2();
  ASSERT_NE(ws, nullptr);
  int w = 0, h = 0;
  RECT work;
  zelos::GetDesktopSize(&w, &h);
  zelos::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ws->SetSizeDesktop(w, h, work);
  ASSERT_EQ(ws->Init(title, 0, width, height, 0, &SGameWindow::Procedure, nullptr), S_OK);
  *window = ws->GetHWND();
  *mouse = zelcore::CGlobalMouseGetInstance2();
  (*mouse)->Init();
  *keyboard = zelcore::CGlobalKeyboardGetInstance2();
  (*keyboard)->Init();
  // Until these are set, messages sent during window creation are recorded but forwarded to no
  // device.
  SGameWindow::mouse = *mouse;
  SGameWindow::keyboard = *keyboard;
  SGameWindow::Pump();  // whatever the display sent on its own
}

void CloseInputWindow() {
  // Cleared before the devices are destroyed, so a message sent while the window goes down cannot
  // reach a deleted object.
  SGameWindow::mouse = nullptr;
  SGameWindow::keyboard = nullptr;
  zelcore::GlobalMouseDestroy();
  zelcore::GlobalKeyboardDestroy();
  zelcore::GlobalWindowSystemDestroy();
  zelcore::GlobalDeviceBackLightDestroy();
}

void InputFrame(CFakeClock& clock, double seconds, zelcore::CInputMouseWinPC* mouse,
                zelcore::CInputKeyboardWinPC* keyboard) {
  clock.Advance(seconds);
  // Pumped before the updates, so this frame's messages are already with the devices when they
  // compute their states.
  SGameWindow::Pump();
  keyboard->PreCallbacksUpdate();
  keyboard->Update();
  mouse->PreCallbacksUpdate();
  mouse->Update();
}

}  // namespace moru_test
