// Win32-style keyboard and mouse-button state over SDL2, by Windows virtual-key codes.
// The 256-entry keyboard state follows the key messages the pump has taken (bit 0x80 down,
// bit 0x01 toggled on each press), as the thread's key state does on Windows; SDL scancodes
// map to virtual keys by position (a US layout). The mouse buttons (VK_LBUTTON, VK_RBUTTON,
// VK_MBUTTON, VK_XBUTTON1/2) in GetKeyState and GetAsyncKeyState are the global button state,
// so a release outside the window is seen.
//
// Injection, for tests and tools: the Inject functions push SDL events that the pump then
// translates exactly like the system's own; injected buttons also count as physically held
// until injected up (or released by InjectGlobalButtonRelease, which sends no event).
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

namespace zelos {

// Copies the 256 key states; FALSE for null.
BOOL GetKeyboardState(BYTE* keys);
// 0x80 bit (as the sign of the short) when down, 0x01 when toggled.
int16_t GetKeyState(int virtualKey);
// The physical state: the sign bit set while down.
int16_t GetAsyncKeyState(int virtualKey);
// The system ANSI code page's form of a UTF-16 unit: Latin-1 here (units above 0xFF give '?').
// Returns the bytes written (0 or 1).
int WideCharToAnsi(wchar_t unit, char* out, int size);

// Injection (see above). Keys by virtual key; positions in client pixels of the top window.
void InjectKey(int virtualKey, bool down);
// UTF-8 text, as an input method delivers it (at most 31 bytes a call).
void InjectText(const char* utf8);
void InjectMouseMove(int x, int y);
// button: 0 left, 1 right, 2 middle, 3 and 4 the extra buttons; clicks as SDL counts them.
void InjectMouseButton(int button, bool down, int x, int y, int clicks);
// Whole notches, positive away from the user.
void InjectMouseWheel(int notches);
// The button is let go outside the window: no event reaches the window.
void InjectGlobalButtonRelease(int button);

}  // namespace zelos
