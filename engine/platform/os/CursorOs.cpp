#include "platform/os/CursorOs.h"

#include "platform/os/WindowOsState.h"

namespace zelos {

namespace {
int g_displayCount = 0;
HCURSOR g_cursor = nullptr;
POINT g_pointer{0, 0};
bool g_pointerKnown = false;
}  // namespace

void NotePointerPosition(int screenX, int screenY) {
  g_pointer = POINT{screenX, screenY};
  g_pointerKnown = true;
}

BOOL GetCursorPos(POINT* point) {
  if (!point || !EnsureVideo()) return FALSE;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  // On X11 the global state is read again only after a raw input event, which a synthetic
  // pointer (XTest, as xdotool drives it) does not send: it stays where the last button event
  // left it, and the mouse, which reads this every frame, would undo each motion message.
  // While the pointer is over our window, its own events (and our warps) give the place.
  if (g_pointerKnown && SDL_GetMouseFocus()) {
    x = g_pointer.x;
    y = g_pointer.y;
  }
  point->x = x;
  point->y = y;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!EnsureVideo()) return FALSE;
  if (SDL_WarpMouseGlobal(x, y) != 0) return FALSE;
  NotePointerPosition(x, y);
  return TRUE;
}

int ShowCursor(BOOL show) {
  g_displayCount += show ? 1 : -1;
  if (EnsureVideo()) SDL_ShowCursor(g_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_displayCount;
}

BOOL GetCursorInfo(CURSORINFO* info) {
  if (!info || info->cbSize != sizeof(CURSORINFO) || !EnsureVideo()) return FALSE;
  info->flags = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? CURSOR_SHOWING : 0;
  info->hCursor = g_cursor ? g_cursor : reinterpret_cast<HCURSOR>(SDL_GetCursor());
  GetCursorPos(&info->ptScreenPos);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = g_cursor;
  g_cursor = cursor;
  if (cursor && EnsureVideo()) SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
  return previous;
}

}  // namespace zelos
