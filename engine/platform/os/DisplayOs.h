// Win32-style display queries over SDL2: the system metrics the window arithmetic needs, the
// desktop size and work area of the primary display, and its orientation (never rotated here).
#pragma once

#include "platform/os/WinTypes.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CMOUSEBUTTONS 43
#define SM_DIGITIZER 94

#define SPI_GETWORKAREA 0x0030

// GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// A device context of the screen (the only kind here).
typedef struct HDC__* HDC;

// Orientations as the display settings report them.
#define DMDO_DEFAULT 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 3

namespace zelos {

// Windows' values for the frame metrics at 96 dpi (border 1, edge 2, sizing frame 4,
// caption 23); the screen
// size of the primary display; SM_DIGITIZER 0 (no touch digitiser); 0 for anything else.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA: the primary display's usable area (the desktop less panels) into the RECT
// that `data` points to. FALSE for other actions or when there is no display.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
// The desktop size of the primary display; FALSE when there is no display.
BOOL GetDesktopSize(int* width, int* height);
// DMDO_DEFAULT always.
DWORD GetDisplayOrientation();

// The desktop window (a token standing for the screen; never a real window).
HWND GetDesktopWindow();
// A device context of the screen for any window (a token); ReleaseDC gives it back (1).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// HORZRES and VERTRES: the primary display's desktop size (0 without a display); LOGPIXELSX and
// LOGPIXELSY: 96, the screen is taken at 96 dots per inch; 0 for anything else or a null dc.
int GetDeviceCaps(HDC dc, int index);

}  // namespace zelos
