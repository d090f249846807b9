// Win32-style top-level window over SDL2: window class, creation with SDL_WINDOW_OPENGL (the
// render device makes its GL context in it; the HWND is the SDL_Window*), styles, placement,
// z-order (top-most), show state, client and window rectangles and the coordinate conversions.
//
// Geometry: the layer keeps each window's rectangle in screen pixels as Windows reports it;
// SDL places the client area. The frame of a captioned (WS_CAPTION) window is SM_CXBORDER +
// SM_CXEDGE wide at the left and right and SM_CYBORDER + SM_CYEDGE at the top and bottom, and
// the caption's height SM_CYCAPTION is shared between top (the larger half) and bottom, so the
// client area lies centred in the window rectangle. A WS_POPUP window has no frame and no
// decoration. The real window manager draws its own decoration outside the client area.
// Windows moved by the user through a window manager are followed (WM_MOVE).
// The window's GL surface has 8-bit RGB, a 24-bit depth and an 8-bit stencil buffer, double
// buffered (SDL's defaults where the display offers no such format); the render device sets
// the context's own attributes (version, profile) before it makes its context.
#pragma once

#include "platform/os/MessagesOs.h"
#include "platform/os/WinTypes.h"

typedef struct HINSTANCE__* HINSTANCE;
typedef struct HICON__* HICON;
typedef struct HCURSOR__* HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef WORD ATOM;
typedef HINSTANCE HMODULE;

struct WNDCLASSEXW {
  UINT cbSize = 0;
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const wchar_t* lpszMenuName = nullptr;
  const wchar_t* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

struct WINDOWPLACEMENT {
  UINT length = 0;
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

#define CS_DBLCLKS 0x0008

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_EX_TOPMOST 0x00000008u

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define WPF_RESTORETOMAXIMIZED 0x0002

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)

#define CW_USEDEFAULT ((int)0x80000000)

// Resource identifiers, as MAKEINTRESOURCEW makes them.
#define MAKEINTRESOURCEW(i) ((const wchar_t*)(uintptr_t)(WORD)(i))
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)

#define BLACK_BRUSH 4

namespace zelos {

// The running program (a fixed non-null token; null names it too).
HMODULE GetModuleHandleW(const wchar_t* moduleName);
// Program icons: the program has no icon resources here; null for every identifier.
HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
// The system cursors: IDC_ARROW with a null instance; null for anything else.
HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name);
// The stock objects: BLACK_BRUSH (a token; nothing is painted with it).
HGDIOBJ GetStockObject(int object);

// Registers a window class by name; 0 when the record is incomplete or the name is taken.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// FALSE when no class of that name is registered.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance);

// Creates the top-level window: x, y, width and height are its window rectangle. Sends
// WM_CREATE to the class's procedure before it returns. Null when the class is unknown, a
// window already exists (one top-level window) or SDL cannot make one.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY, then destroys the window. FALSE for an unknown window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Returns whether the window was visible before the call.
BOOL ShowWindow(HWND window, int command);
// Nothing to paint here; FALSE for an unknown window.
BOOL UpdateWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);
// (0, 0, client width, client height).
BOOL GetClientRect(HWND window, RECT* rect);
LONG GetWindowLongW(HWND window, int index);
// Returns the previous value; styles take effect on the next SetWindowPos with
// SWP_FRAMECHANGED, as on Windows.
LONG SetWindowLongW(HWND window, int index, LONG value);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
// The window with the keyboard focus (null when it has none).
HWND GetActiveWindow();
HWND GetFocus();
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// The window's title in the window manager, as UTF-16 units.
BOOL SetWindowTextW(HWND window, const wchar_t* text);
// The window's icon from 32-bit pixels (blue in the low byte, then green, red, alpha), rows top
// first, `width` words a row; FALSE without a window or pixels.
BOOL SetWindowIconPixels(HWND window, const uint32_t* pixels, int width, int height);

// The client area in screen pixels as SDL has placed it (for checks against the layer's own
// geometry); FALSE for an unknown window.
BOOL GetNativeClientRect(HWND window, RECT* rect);
// For tests and tools: the window manager asks to close the window (SDL's close event).
void InjectWindowClose();

}  // namespace zelos
