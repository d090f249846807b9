/*
 * Turns SDL events into Win32-style messages held in one queue. PeekMessageW first pumps,
 * translating waiting SDL events for the top window, and then returns the oldest message that fits
 * the caller's filter. Each key or button message carries its state change, which reaches the
 * readable key table only when the message is removed or dropped. TranslateMessage adds character
 * messages at the front of the queue, and DispatchMessageW calls the window procedure directly.
 * Translation records the pointer position and queued key state before queuing, because the
 * messages take their position and flags from them.
 */
#include "platform/os/MessagesOs.h"

#include <cmath>
#include <deque>

#include "platform/os/DisplayOs.h"
#include "platform/os/InputOs.h"
#include "platform/os/ProcessOs.h"
#include "platform/os/WindowOsState.h"

namespace zelos {

namespace {

struct SQueued {
  MSG msg;
  // The virtual key is in the low byte and 0x100 is added for a press; 0 means the message changes
  // no key.
  int keyChange;  // see QueueMessage
};

std::deque<SQueued> g_queue;
POINT g_lastClient;  // where the last mouse event was, client pixels

bool IsOurs(Uint32 windowId) {
  SWindowState* w = TopWindowState();
  // Window id 0 is accepted as the top window; an event for another window is ignored.
  return w && (windowId == 0 || windowId == SDL_GetWindowID(w->sdl));
}

// Decodes UTF-8 and queues one WM_CHAR per UTF-16 unit. The bytes C3 A9 give (3 << 6) | 0x29 =
// 0xE9.
void QueueChars(HWND window, const char* utf8) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t cp = *s;
    int extra = 0;
    if (cp >= 0xF0) { cp &= 0x07; extra = 3; }
    else if (cp >= 0xE0) { cp &= 0x0F; extra = 2; }
    else if (cp >= 0xC0) { cp &= 0x1F; extra = 1; }
    else if (cp >= 0x80) { ++s; continue; }  // a stray continuation byte
    ++s;
    // The terminating zero is not a continuation byte, so a sequence cut at the end of the text
    // cannot run past it.
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s) cp = (cp << 6) | (*s & 0x3F);
    // The byte that broke the sequence has not been consumed, so the next round decodes it as a
    // character of its own.
    if (extra > 0) continue;  // cut sequence
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D =
      // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      cp -= 0x10000;
      QueueMessage(window, WM_CHAR, 0xD800 + (cp >> 10), 1, false);
      QueueMessage(window, WM_CHAR, 0xDC00 + (cp & 0x3FF), 1, false);
    } else {
      QueueMessage(window, WM_CHAR, cp, 1, false);
    }
  }
}

void TranslateWindowEvent(SWindowState& w, HWND window, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // The active state changes now, while the three messages wait in the queue, so it is already
      // current when the window procedure sees them.
      SetActiveFromSdl(true);
      QueueMessage(window, WM_ACTIVATE, WA_ACTIVE, 0, false);
      QueueMessage(window, WM_ACTIVATEAPP, TRUE, 0, false);
      QueueMessage(window, WM_SETFOCUS, 0, 0, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetActiveFromSdl(false);
      QueueMessage(window, WM_ACTIVATE, WA_INACTIVE, 0, false);
      QueueMessage(window, WM_ACTIVATEAPP, FALSE, 0, false);
      QueueMessage(window, WM_KILLFOCUS, 0, 0, false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      QueueMessage(window, WM_CLOSE, 0, 0, false);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      QueueMessage(window, WM_PAINT, 0, 0, false);
      break;
    case SDL_WINDOWEVENT_MOVED:
      FollowSdlMove(w, e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The flag lets only a real change through: a repeated minimise, or a restore of a window
      // that was not minimised, queues no WM_SIZE.
      if (!w.minimized) {
        w.minimized = true;
        QueueMessage(window, WM_SIZE, SIZE_MINIMIZED, 0, false);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (w.minimized) {
        w.minimized = false;
        RECT c;
        GetClientRect(window, &c);
        QueueMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom), false);
      }
      break;
    default:
      break;
  }
}

void TranslateKey(HWND window, const SDL_KeyboardEvent& e) {
  const int sided = VirtualKeyFromScancode(e.keysym.scancode);
  if (!sided) return;
  const bool down = e.type == SDL_KEYDOWN;
  // Must be read before the table is updated; it is how an auto-repeat is recognised for bit 30
  // below.
  const bool wasDown = IsQueuedKeyDown(sided);
  SetQueuedKeyDown(sided, down);
  // The message carries the side-less code, as Win32 programs expect, while the key change keeps
  // the sided one so that both table entries can be maintained.
  int vk = sided;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
  // When Alt itself is released the table already shows it up, so the second test is what still
  // makes that release a system key message.
  const bool alt = IsQueuedKeyDown(VK_MENU) || vk == VK_MENU;
  // Ctrl together with Alt gives ordinary key messages, and F10 is a system key with or without
  // Alt.
  const bool system = (alt && !IsQueuedKeyDown(VK_CONTROL)) || vk == VK_F10;
  // The range covers the paging keys, End, Home and the arrows. Keypad Enter shares VK_RETURN with
  // the main key, so only its scancode can tell them apart.
  const bool extended = (sided >= VK_PRIOR && sided <= VK_DOWN) || sided == VK_INSERT ||
                        sided == VK_DELETE || sided == VK_RCONTROL || sided == VK_RMENU ||
                        sided == VK_DIVIDE || e.keysym.scancode == SDL_SCANCODE_KP_ENTER;
  // Repeat count 1 in the low word and the SDL scancode in bits 16 to 23. For A, scancode 4, a
  // first press gives 0x00040001 and the release 0xC0040001.
  uint32_t lParam = 1u | ((static_cast<uint32_t>(e.keysym.scancode) & 0xFF) << 16);
  if (extended) lParam |= 1u << 24;
  if (alt) lParam |= 1u << 29;
  if (wasDown || !down) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  QueueMessage(window, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(lParam), false,
               sided | (down ? 0x100 : 0));
}

// The point is taken by value, so converting it in place leaves the caller's client position
// alone.
void NoteClientPointer(HWND window, POINT client) {
  ClientToScreen(window, &client);
  NotePointerPosition(client.x, client.y);
}

void TranslateButton(SWindowState& w, HWND window, const SDL_MouseButtonEvent& e) {
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  int vk = 0;
  UINT base = 0;  // the button's DOWN message; UP is base + 1, DBLCLK base + 2
  WORD xButton = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT: vk = VK_LBUTTON; base = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: vk = VK_RBUTTON; base = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: vk = VK_MBUTTON; base = WM_MBUTTONDOWN; break;
    case SDL_BUTTON_X1: vk = VK_XBUTTON1; base = WM_XBUTTONDOWN; xButton = XBUTTON1; break;
    case SDL_BUTTON_X2: vk = VK_XBUTTON2; base = WM_XBUTTONDOWN; xButton = XBUTTON2; break;
    // Leaves before any state is touched, so an unknown button changes nothing.
    default: return;
  }
  SetQueuedKeyDown(vk, down);
  g_lastClient = POINT{e.x, e.y};
  NoteClientPointer(window, g_lastClient);
  UINT message = down ? base : base + 1;
  // Every second press of a fast series is a double click, and only for window classes that ask
  // for it: click counts 1, 2, 3, 4 give DOWN, DBLCLK, DOWN, DBLCLK.
  if (down && e.clicks >= 2 && e.clicks % 2 == 0 && (w.classStyle & CS_DBLCLKS)) message = base + 2;
  QueueMessage(window, message, MAKEWPARAM(MouseKeyFlags(), xButton), MAKELPARAM(e.x, e.y), false,
               vk | (down ? 0x100 : 0));
}

void Translate(const SDL_Event& e) {
  SWindowState* w = TopWindowState();
  // Without a top window the event is discarded, and key state does not change either.
  if (!w) return;
  const HWND window = FromSdlWindow(w->sdl);
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (IsOurs(e.window.windowID)) TranslateWindowEvent(*w, window, e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (IsOurs(e.key.windowID)) TranslateKey(window, e.key);
      break;
    case SDL_TEXTINPUT:
      if (IsOurs(e.text.windowID)) QueueChars(window, e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (!IsOurs(e.motion.windowID)) break;
      g_lastClient = POINT{e.motion.x, e.motion.y};
      NoteClientPointer(window, g_lastClient);
      QueueMessage(window, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(e.motion.x, e.motion.y), false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (IsOurs(e.button.windowID)) TranslateButton(*w, window, e.button);
      break;
    case SDL_MOUSEWHEEL: {
      if (!IsOurs(e.wheel.windowID)) break;
      float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Fractions of a notch survive: half a notch gives 60. Movement that rounds to zero units
      // sends nothing.
      const int delta = static_cast<int>(std::lround(notches * WHEEL_DELTA));
      if (delta == 0) break;
      POINT screen = g_lastClient;  // the wheel message carries screen coordinates
      ClientToScreen(window, &screen);
      // The signed delta travels in the high word: one notch towards the user is -120, stored as
      // 0xFF88.
      QueueMessage(window, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(delta)),
                   MAKELPARAM(screen.x, screen.y), false);
      break;
    }
    case SDL_DISPLAYEVENT: {
      int dw = 0, dh = 0;
      GetDesktopSize(&dw, &dh);
      QueueMessage(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(dw, dh), false);
      break;
    }
    default:
      break;
  }
}

void Pump() {
  if (TakeTerminationSignal() && TopWindow()) QueueMessage(TopWindow(), WM_CLOSE, 0, 0, false);
  // Without SDL video there are no events to poll, but messages already posted can still be read.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  // WM_QUIT passes every filter, so a loop that peeks for one window or range still learns that it
  // should end. A range of 0 to 0 means no range limit.
  if (m.message == WM_QUIT) return true;
  if (window && m.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool front,
                  int keyChange) {
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // SDL_WasInit returns the subset that is running, so either subsystem is enough to read the
  // clock.
  m.time = SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO) ? SDL_GetTicks() : 0;
  SWindowState* w = FindWindowState(window);
  if (w) {
    // The position is the last mouse position seen by the translation, moved by the window's
    // current client origin; it is not a fresh pointer query.
    const POINT o = ClientOrigin(*w);
    m.pt = POINT{o.x + g_lastClient.x, o.y + g_lastClient.y};
  }
  if (front) g_queue.push_front(SQueued{m, keyChange});
  else g_queue.push_back(SQueued{m, keyChange});
}

void DropMessagesOf(HWND window) {
  for (auto it = g_queue.begin(); it != g_queue.end();) {
    if (it->msg.hwnd != window) {
      ++it;
      continue;
    }
    // A dropped message still applies its key change; otherwise a release queued for this window
    // would be lost and the key would stay down in the table.
    if (it->keyChange) SetKeyDown(it->keyChange & 0xFF, (it->keyChange & 0x100) != 0);
    it = g_queue.erase(it);
  }
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags) {
  Pump();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!Matches(it->msg, window, first, last)) continue;
    if (message) *message = it->msg;
    // Looking without removing leaves the key table alone, so the same message cannot apply its
    // change twice. The change is read before erase, which invalidates the iterator.
    if (removeFlags & PM_REMOVE) {
      if (it->keyChange) SetKeyDown(it->keyChange & 0xFF, (it->keyChange & 0x100) != 0);
      g_queue.erase(it);
    }
    return TRUE;
  }
  return FALSE;
}

// The character Windows puts in the WM_SYSCHAR of a key typed with Alt; 0 for none.
WPARAM SystemCharOf(int vk, bool shift) {
  // Letter virtual keys equal the upper-case character codes, so F without Shift becomes 0x46 -
  // 0x41 + 0x61 = 'f'.
  if (vk >= 'A' && vk <= 'Z') return static_cast<WPARAM>(shift ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<WPARAM>(vk);
  if (vk == VK_RETURN) return 13;
  if (vk == VK_SPACE) return ' ';
  return 0;
}

BOOL TranslateMessage(const MSG* message) {
  // Bit 29 is the Alt flag set by TranslateKey, so F10 pressed alone produces no character.
  if (message && message->message == WM_SYSKEYDOWN && (message->lParam & (1 << 29))) {
    const WPARAM ch = SystemCharOf(static_cast<int>(message->wParam), IsKeyDown(VK_SHIFT));
    if (!ch) return FALSE;
    // Queued at the front so that the character is read before any key that followed it.
    QueueMessage(message->hwnd, WM_SYSCHAR, ch, message->lParam, true);
    return TRUE;
  }
  if (!message || message->message != WM_KEYDOWN) return FALSE;
  // Uses the state as of the messages already taken, which matches the key press being translated
  // even if a release is waiting in the queue.
  const bool ctrl = IsKeyDown(VK_CONTROL);
  const bool alt = IsKeyDown(VK_MENU);
  const int vk = static_cast<int>(message->wParam);
  WPARAM ch = 0;
  if (vk == VK_BACK) ch = ctrl ? 127 : 8;
  else if (vk == VK_RETURN) ch = ctrl ? 10 : 13;
  else if (vk == VK_TAB && !ctrl) ch = 9;
  else if (vk == VK_ESCAPE) ch = 27;
  else if (vk >= 'A' && vk <= 'Z' && ctrl && !alt) ch = static_cast<WPARAM>(vk - 'A' + 1);
  if (!ch) return FALSE;
  QueueMessage(message->hwnd, WM_CHAR, ch, message->lParam, true);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

// Calls the procedure on the caller's stack and bypasses the queue; an unknown window, or one
// without a procedure, yields 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SWindowState* w = FindWindowState(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed; such a message is found only by a peek that names no window.
  if (window && !FindWindowState(window)) return FALSE;
  QueueMessage(window, message, wParam, lParam, false);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  // Goes to the back, so an unfiltered loop handles everything queued earlier before it sees the
  // quit.
  QueueMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, false);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // The window is destroyed only if its procedure passes WM_CLOSE on to here, so a program can
  // refuse to close by handling it.
  if (message == WM_CLOSE) DestroyWindow(window);
  // An unhandled Alt character re-enters the window's own procedure as a menu command, with the
  // character in lParam.
  if (message == WM_SYSCHAR)
    return SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
  return 0;
}

}  // namespace zelos
