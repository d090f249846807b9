// Win32-style system cursor over SDL2: the global cursor position (desktop pixels) and its
// warping, the display counter of ShowCursor (shown while it is 0 or more), cursor information
// and the arrow cursor. SDL shows or hides the cursor over its windows only; outside them the
// desktop's cursor is always visible.
#pragma once

#include "platform/os/WindowOs.h"
#include "platform/os/WinTypes.h"

struct CURSORINFO {
  DWORD cbSize = 0;
  DWORD flags = 0;
  HCURSOR hCursor = nullptr;
  POINT ptScreenPos;
};

#define CURSOR_SHOWING 0x00000001

namespace zelos {

BOOL GetCursorPos(POINT* point);
// Moves the real pointer; FALSE when there is no display.
BOOL SetCursorPos(int x, int y);
// Raises (TRUE) or lowers the display counter and returns its new value.
int ShowCursor(BOOL show);
// flags: CURSOR_SHOWING when the cursor is being shown over the window; cbSize must be set.
BOOL GetCursorInfo(CURSORINFO* info);
// Makes `cursor` the cursor over the window; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);

}  // namespace zelos
