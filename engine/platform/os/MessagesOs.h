// Win32-style window messages over SDL2: the message record, the message codes the engine and
// the game use (Win32's values and meanings), and the pump. PeekMessageW pumps SDL's events and
// turns each into the Win32 messages it stands for, with Win32's encodings: client coordinates
// in the low and high halves of lParam (signed 16-bit), wheel deltas in units of 120 in the
// high half of wParam, MK_* button flags in wParam, virtual-key codes for keys.
// TranslateMessage adds the WM_CHAR that Windows makes from a key (8 Backspace, 13 Enter,
// 10 Ctrl+Enter, 9 Tab, 27 Escape, 1-26 Ctrl+letter), and the WM_SYSCHAR of a key typed with
// Alt (letters, digits, space, 13 for Enter); typed text arrives as WM_CHAR, one per UTF-16
// unit. DefWindowProcW turns a WM_SYSCHAR into WM_SYSCOMMAND/SC_KEYMENU with the character in
// lParam, as Windows does. Focus changes come as WM_ACTIVATE and WM_ACTIVATEAPP, an exposed
// window as WM_PAINT, and a termination signal (ProcessOs.h) as WM_CLOSE.
// Messages for one window only: the layer has one top-level window.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_PAINT 0x000F
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_NCPAINT 0x0085
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCMBUTTONUP 0x00A8
#define WM_DISPLAYCHANGE 0x007E
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
// Codes that exist for window procedures written against Windows; the layer never sends them
// (no non-client area, no menus, no modal size-move loop, no hot keys, no taskbar images).
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_HOTKEY 0x0312
#define WM_DWMSENDICONICTHUMBNAIL 0x0323
#define WM_DWMSENDICONICLIVEPREVIEWBITMAP 0x0326
// Non-client hit-test codes (WM_NCLBUTTONDOWN's wParam).
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTCLOSE 20

// WM_SYSCOMMAND, wParam: the keyboard asked for the window menu (lParam: the character typed
// with Alt, 13 for Alt+Enter).
#define SC_KEYMENU 0xF100

// WM_ACTIVATE, low half of wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
// WM_SIZE, wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// Mouse messages, low half of wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define LOWORD(v) ((WORD)(((uintptr_t)(v)) & 0xFFFF))
#define HIWORD(v) ((WORD)((((uintptr_t)(v)) >> 16) & 0xFFFF))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))

namespace zelos {

// Takes the oldest message for `window` (null: any) whose code lies in [first, last] (both 0:
// all), pumping SDL's events first. PM_REMOVE takes it off the queue. WM_QUIT is returned
// whatever the filter. FALSE when there is none. The first call makes the queue.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);
// Adds the WM_CHAR that Windows derives from a WM_KEYDOWN; TRUE when it added one.
BOOL TranslateMessage(const MSG* message);
// Hands the message to its window's procedure; returns what the procedure returned (0 when
// the window is unknown or has none).
LRESULT DispatchMessageW(const MSG* message);
// Calls the window's procedure at once.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message; FALSE for an unknown window (null posts to the thread, as WM_QUIT does).
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// What Windows does by default: WM_CLOSE destroys the window; WM_SYSCHAR sends
// WM_SYSCOMMAND/SC_KEYMENU with the character; everything else answers 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zelos
