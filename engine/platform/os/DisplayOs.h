// Win32-style display queries over SDL2: the system metrics the window arithmetic needs, the
// desktop size and work area of the primary display, and its orientation (never rotated here).
#pragma once

#include "platform/os/WinTypes.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CMOUSEBUTTONS 43
#define SM_DIGITIZER 94

#define SPI_GETWORKAREA 0x0030

// Orientations as the display settings report them.
#define DMDO_DEFAULT 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 3

namespace zelos {

// Windows' values for the frame metrics at 96 dpi (border 1, edge 2, caption 23); the screen
// size of the primary display; SM_DIGITIZER 0 (no touch digitiser); 0 for anything else.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA: the primary display's usable area (the desktop less panels) into the RECT
// that `data` points to. FALSE for other actions or when there is no display.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
// The desktop size of the primary display; FALSE when there is no display.
BOOL GetDesktopSize(int* width, int* height);
// DMDO_DEFAULT always.
DWORD GetDisplayOrientation();

}  // namespace zelos
