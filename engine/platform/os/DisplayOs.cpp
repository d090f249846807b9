/*
 * Answers display queries partly from fixed numbers and partly from SDL, which is asked about
 * display 0. GetSystemMetrics and GetDeviceCaps both take the screen size from GetDesktopSize, so
 * they agree and give 0 when it fails. The window and device context handles are constants that
 * nothing here dereferences.
 */
#include "platform/os/DisplayOs.h"

#include "platform/os/WindowOsState.h"

namespace zelos {

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CYCAPTION:
      return 23;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CMOUSEBUTTONS:
      return 5;
    case SM_DIGITIZER:
      return 0;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      int w = 0, h = 0;
      if (!GetDesktopSize(&w, &h)) return 0;
      return index == SM_CXSCREEN ? w : h;
    }
    default:
      return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETWORKAREA || !data || !EnsureVideo()) return FALSE;
  SDL_Rect r;
  // SDL returns 0 on success, so the full bounds are asked for only when the usable bounds fail.
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return FALSE;
  // RECT holds edges, not a size: x 0, y 27, w 1920, h 1053 becomes 0, 27, 1920, 1080.
  RECT* out = static_cast<RECT*>(data);
  *out = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
  return TRUE;
}

BOOL GetDesktopSize(int* width, int* height) {
  if (!EnsureVideo()) return FALSE;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return FALSE;
  // Either pointer may be null when the caller wants just one dimension.
  if (width) *width = mode.w;
  if (height) *height = mode.h;
  return TRUE;
}

DWORD GetDisplayOrientation() { return DMDO_DEFAULT; }

namespace {
HWND const kDesktopWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDE5C));
HDC const kScreenDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x5C4EE7));
}  // namespace

HWND GetDesktopWindow() { return kDesktopWindow; }

HDC GetDC(HWND) { return kScreenDc; }

int ReleaseDC(HWND, HDC dc) { return dc == kScreenDc ? 1 : 0; }

int GetDeviceCaps(HDC dc, int index) {
  if (dc != kScreenDc) return 0;
  int w = 0, h = 0;
  switch (index) {
    case HORZRES:
      return GetDesktopSize(&w, &h) ? w : 0;
    case VERTRES:
      return GetDesktopSize(&w, &h) ? h : 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    default:
      return 0;
  }
}

}  // namespace zelos
