/*
 * Answers Win32-style window calls from one stored window state, g_window, and passes the changes
 * on to SDL. A program registers a class, creates a window from it and then works through the
 * returned handle, which FindWindowState resolves. The stored window rectangle is the source of
 * the geometry: ClientRectOf takes the frame off it, and ApplyGeometry hands the result to SDL and
 * tells the window procedure what changed. Moves reported by SDL come back the other way through
 * FollowSdlMove. The state sits in plain globals with no locking, so the calls must not run
 * concurrently.
 */
#include "platform/os/WindowOs.h"

#include <cwctype>
#include <map>
#include <memory>
#include <vector>

#include "platform/os/Utf8.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/WindowOsState.h"
#include "platform/os/UnpinnedScope.h"

namespace zelos {

namespace {

// Owns a copy of the class name, because the record keeps only a pointer and the caller's string
// may not outlive the registration.
struct SClass {
  WNDCLASSEXW record;
  std::wstring name;
};

// Built on first use, so a registration made during static initialisation of another file still
// finds a constructed map.
std::map<std::wstring, SClass>& Classes() {
  static std::map<std::wstring, SClass> classes;
  return classes;
}

std::unique_ptr<SWindowState> g_window;
bool g_active = false;
// Client origins the layer itself gave SDL lately: their echoes are not a user's move.
std::vector<POINT> g_appliedOrigins;

// Both values are tokens to compare and pass around; nothing here dereferences them.
HMODULE const kModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));
HGDIOBJ const kBlackBrush = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x4));

// Makes the key under which classes are stored and looked up, so class names match without regard
// to case. Null gives an empty key, which registration never stores, so a null name finds no
// class.
std::wstring Lower(const wchar_t* text) {
  std::wstring out;
  for (; text && *text; ++text) out += static_cast<wchar_t>(std::towlower(*text));
  return out;
}

std::string ToUtf8(const wchar_t* text) {
  if (!text) return std::string();
  // A unit takes at most three bytes, plus one for the terminator: a title of 5 units gets 16
  // bytes, so the encoder never cuts it short.
  std::vector<char> out(std::wcslen(text) * 3 + 1);
  zel::WideToUtf8(text, out.data(), static_cast<int>(out.size()));
  return out.data();
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Takes the style's frame off the stored window rectangle. A window smaller than its frame yields
// an empty area at the top-left corner, never a negative size.
RECT ClientRectOf(const SWindowState& w) {
  RECT frame;
  FrameOf(w.style, &frame);
  RECT c;
  c.left = w.rect.left + frame.left;
  c.top = w.rect.top + frame.top;
  c.right = w.rect.right - frame.right;
  c.bottom = w.rect.bottom - frame.bottom;
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// Calls the procedure directly, bypassing the message queue, so the handler has finished when this
// returns. Its result matters for WM_CREATE, where -1 cancels the creation.
LRESULT Send(SWindowState& w, UINT message, WPARAM wParam, LPARAM lParam) {
  return w.proc ? w.proc(FromSdlWindow(w.sdl), message, wParam, lParam) : 0;
}

// Gives SDL the client area of the stored rectangle and reports what changed.
void ApplyGeometry(SWindowState& w, const RECT& oldClient, bool notify) {
  // The caller must already have updated rect, style and the maximized flag, and must pass the
  // client area as it was before; the messages below come from comparing the two.
  const RECT c = ClientRectOf(w);
  SDL_SetWindowBordered(w.sdl, (w.style & WS_POPUP) == 0 && (w.style & WS_CAPTION) != 0
                                   ? SDL_TRUE
                                   : SDL_FALSE);
  // SDL is given at least 1 by 1 pixel, while WM_SIZE below carries the true client size, which
  // can be 0.
  SDL_SetWindowSize(w.sdl, Width(c) > 0 ? Width(c) : 1, Height(c) > 0 ? Height(c) : 1);
  SDL_SetWindowPosition(w.sdl, c.left, c.top);
  g_appliedOrigins.push_back(POINT{c.left, c.top});
  // Only the latest eight origins are kept, enough history for echoes that arrive after further
  // placements.
  if (g_appliedOrigins.size() > 8) g_appliedOrigins.erase(g_appliedOrigins.begin());
  if (!notify) return;
  if (c.left != oldClient.left || c.top != oldClient.top)
    Send(w, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
  if (Width(c) != Width(oldClient) || Height(c) != Height(oldClient))
    Send(w, WM_SIZE, w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
         MAKELPARAM(Width(c), Height(c)));
}

// Does nothing when the state already matches, so WM_SHOWWINDOW goes out only on a real change.
// The flag is set before the message, so the procedure sees the new state if it asks.
void SetVisible(SWindowState& w, bool visible) {
  if (visible == w.visible) return;
  w.visible = visible;
  if (visible) {
    SDL_ShowWindow(w.sdl);
    g_active = true;
  } else {
    SDL_HideWindow(w.sdl);
    g_active = false;
  }
  Send(w, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

void Restore(SWindowState& w) {
  if (!w.minimized && !w.maximized) return;
  // Must be read before rect is replaced, or ApplyGeometry would see no difference and send no
  // messages.
  const RECT old = ClientRectOf(w);
  if (w.minimized) SDL_RestoreWindow(w.sdl);
  // A window minimised while maximised carries both flags and gets one SDL restore for each.
  if (w.maximized) SDL_RestoreWindow(w.sdl);
  w.minimized = false;
  w.maximized = false;
  w.placementFlags = 0;
  w.rect = w.normalRect;
  ApplyGeometry(w, old, true);
}

}  // namespace

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Hints go in before the video start because SDL reads the signal one while initialising. The
  // first leaves SIGINT and SIGTERM to the program; the second keeps a fullscreen window from
  // minimising when it loses focus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Gives null for a null handle or one that is not the current window's; the Win32-style calls turn
// that into FALSE, 0 or null.
SWindowState* FindWindowState(HWND window) {
  if (!window || !g_window || FromSdlWindow(g_window->sdl) != window) return nullptr;
  return g_window.get();
}

SWindowState* TopWindowState() { return g_window.get(); }
HWND TopWindow() { return g_window ? FromSdlWindow(g_window->sdl) : nullptr; }

void FrameOf(DWORD style, RECT* frame) {
  *frame = RECT();
  // WS_CAPTION is two bits, one of them WS_BORDER, so both must be set; a border alone gives no
  // frame.
  if ((style & WS_POPUP) || (style & WS_CAPTION) != WS_CAPTION) return;
  const int b = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE);
  const int v = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYEDGE);
  const int c = GetSystemMetrics(SM_CYCAPTION);
  frame->left = b;
  frame->right = b;
  // The odd pixel of the caption goes to the top. With a border of 1, an edge of 2 and a caption
  // of 23, left and right are 3, top is 11 + 1 + 3 = 15 and bottom is 11 + 3 = 14.
  frame->top = c / 2 + c % 2 + v;
  frame->bottom = c / 2 + v;
}

POINT ClientOrigin(const SWindowState& window) {
  const RECT c = ClientRectOf(window);
  return POINT{c.left, c.top};
}

void FollowSdlMove(SWindowState& w, int clientX, int clientY) {
  // Echoes are matched against the recent origins, not just the current one, since SDL may report
  // an older placement after a newer one was applied.
  for (const POINT& p : g_appliedOrigins)
    if (p.x == clientX && p.y == clientY) return;
  const RECT c = ClientRectOf(w);
  // SDL reports the client corner, so the difference is applied to the whole window rectangle and
  // its size stays. With a frame of 3 and 15, a window at 100,100 has its client at 103,115; a
  // report of 203,135 moves it to 200,120.
  const int dx = clientX - c.left, dy = clientY - c.top;
  if (dx == 0 && dy == 0) return;
  w.rect.left += dx;
  w.rect.right += dx;
  w.rect.top += dy;
  w.rect.bottom += dy;
  // The restore rectangle follows only in the normal state; otherwise a maximised position would
  // replace the place to return to.
  if (!w.minimized && !w.maximized) w.normalRect = w.rect;
  QueueMessage(FromSdlWindow(w.sdl), WM_MOVE, 0, MAKELPARAM(clientX, clientY), false);
}

HMODULE GetModuleHandleW(const wchar_t*) { return kModule; }

HICON LoadIconW(HINSTANCE, const wchar_t*) { return nullptr; }

HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name) {
  // The name is compared as a pointer value, because IDC_ARROW is a number cast to a pointer, not
  // text.
  if (instance || name != IDC_ARROW) return nullptr;
  static SDL_Cursor* arrow = nullptr;
  // Created once and shared by later calls; a failed attempt leaves null, so the next call tries
  // again.
  if (!arrow && EnsureVideo()) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return reinterpret_cast<HCURSOR>(arrow);
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? kBlackBrush : nullptr; }

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) ||
      !windowClass->lpszClassName || !windowClass->lpszClassName[0] || !windowClass->lpfnWndProc)
    return 0;
  const std::wstring key = Lower(windowClass->lpszClassName);
  if (Classes().count(key)) return 0;
  SClass& c = Classes()[key];
  c.record = *windowClass;
  c.name = windowClass->lpszClassName;
  // Points the record at the stored copy. Map entries do not move when others are added, so the
  // pointer holds until the class is unregistered.
  c.record.lpszClassName = c.name.c_str();
  c.record.lpszMenuName = nullptr;
  // The count already includes the new class, so the first one gets 0xC001; zero is left to mean
  // failure.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL UnregisterClassW(const wchar_t* className, HINSTANCE) {
  // An existing window is unaffected, as it took its own copy of the procedure and class style
  // when created.
  return Classes().erase(Lower(className)) ? TRUE : FALSE;
}

HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                     int x, int y, int width, int height, HWND, HMENU, HINSTANCE, void*) {
  auto it = Classes().find(Lower(className));
  if (it == Classes().end() || g_window || !EnsureVideo()) return nullptr;
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT || width < 0) width = 640;
  if (height == CW_USEDEFAULT || height < 0) height = 480;

  auto w = std::make_unique<SWindowState>();
  w->proc = it->second.record.lpfnWndProc;
  w->classStyle = it->second.record.style;
  // The show-state bits are kept as separate flags, and GetWindowLongW adds them back when asked
  // for the style.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->rect = RECT{x, y, x + width, y + height};
  w->normalRect = w->rect;
  const RECT c = ClientRectOf(*w);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if ((w->style & WS_POPUP) || (w->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // The pixel format of the GL surface is fixed when the window is made: ask for the back
  // buffer the render device needs (8-bit colour, 24-bit depth, 8-bit stencil, double
  // buffered), and fall back to SDL's defaults where the display has no such format.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const std::string utf8Title = ToUtf8(title);
  const int cw = Width(c) > 0 ? Width(c) : 1, ch = Height(c) > 0 ? Height(c) : 1;
  {
    // The GL library loads with the first GL window and sizes its renderer's pool from the
    // creating thread's processors: the pinned main thread lends it the whole machine.
    CUnpinnedScope unpinned;
    w->sdl = SDL_CreateWindow(utf8Title.c_str(), c.left, c.top, cw, ch, flags);
    if (!w->sdl) {
      // Back to SDL's default attributes for the second try.
      SDL_GL_ResetAttributes();
      w->sdl = SDL_CreateWindow(utf8Title.c_str(), c.left, c.top, cw, ch, flags);
    }
  }
  if (!w->sdl) return nullptr;
  // The state must be in place before WM_CREATE, so that calls the procedure makes with its handle
  // find the window.
  g_window = std::move(w);
  // Starts the history afresh with the creation position, dropping any origins of an earlier
  // window.
  g_appliedOrigins.assign(1, POINT{c.left, c.top});
  const HWND handle = FromSdlWindow(g_window->sdl);
  if (Send(*g_window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // Tests the caller's style, since the visible bit was stripped from the stored one.
  if (style & WS_VISIBLE) SetVisible(*g_window, true);
  return handle;
}

BOOL DestroyWindow(HWND window) {
  SWindowState* w = FindWindowState(window);
  if (!w) return FALSE;
  // Sent while the state still exists, so the procedure can query the window. Queued messages go
  // next, before the handle stops being valid.
  Send(*w, WM_DESTROY, 0, 0);
  DropMessagesOf(window);
  SDL_DestroyWindow(w->sdl);
  g_window.reset();
  g_active = false;
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowState(window) ? TRUE : FALSE; }

BOOL ShowWindow(HWND window, int command) {
  SWindowState* w = FindWindowState(window);
  if (!w) return FALSE;
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SetVisible(*w, false);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      SetVisible(*w, true);
      if (!w->minimized) {
        // Notes whether the window was maximised, for GetWindowPlacement to report.
        w->placementFlags = w->maximized ? WPF_RESTORETOMAXIMIZED : 0;
        w->minimized = true;
        SDL_MinimizeWindow(w->sdl);
        Send(*w, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      g_active = false;
      break;
    case SW_SHOWMAXIMIZED: {
      SetVisible(*w, true);
      RECT work;
      if (!w->maximized && SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        const RECT old = ClientRectOf(*w);
        RECT frame;
        FrameOf(w->style, &frame);
        w->minimized = false;
        w->maximized = true;
        // The frame is pushed outside the work area so that the client fills it exactly. For a
        // work area of 0,0 to 1920,1040 and a frame of 3, 15, 3, 14, the rectangle is -3,-15 to
        // 1923,1054. normalRect is left alone for the later restore.
        w->rect = RECT{work.left - frame.left, work.top - frame.top, work.right + frame.right,
                       work.bottom + frame.bottom};
        SDL_MaximizeWindow(w->sdl);
        ApplyGeometry(*w, old, true);
      }
      break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      SetVisible(*w, true);
      Restore(*w);
      g_active = true;
      break;
    default:  // SW_SHOW and the rest show it as it is
      SetVisible(*w, true);
      break;
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND window) { return FindWindowState(window) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
  SWindowState* w = FindWindowState(window);
  return w && w->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  SWindowState* w = FindWindowState(window);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  SWindowState* w = FindWindowState(window);
  return w && w->maximized ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags) {
  SWindowState* w = FindWindowState(window);
  if (!w) return FALSE;
  // Only the two top-most values have an effect; other insertAfter values leave the order as it
  // is.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) {
      w->exStyle |= WS_EX_TOPMOST;
      SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
    } else if (insertAfter == HWND_NOTOPMOST) {
      w->exStyle &= ~WS_EX_TOPMOST;
      SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
    }
  }
  const RECT oldClient = ClientRectOf(*w);
  RECT r = w->rect;
  // The move comes first because the new size is measured from the new corner. A window of 640 by
  // 480 moved to 200,150 becomes 200,150 to 840,630; sizing it to 800 by 600 then gives 200,150 to
  // 1000,750.
  if (!(flags & SWP_NOMOVE)) {
    r.right = x + Width(r);
    r.bottom = y + Height(r);
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + (width > 0 ? width : 0);
    r.bottom = r.top + (height > 0 ? height : 0);
  }
  const bool moved = r.left != w->rect.left || r.top != w->rect.top ||
                     r.right != w->rect.right || r.bottom != w->rect.bottom;
  w->rect = r;
  if (!w->minimized && !w->maximized) w->normalRect = r;
  // SWP_FRAMECHANGED applies the geometry even with an unchanged rectangle, which is how a style
  // set by SetWindowLongW reaches SDL's border.
  if (moved || (flags & SWP_FRAMECHANGED)) ApplyGeometry(*w, oldClient, true);
  if (flags & SWP_SHOWWINDOW) SetVisible(*w, true);
  if (flags & SWP_HIDEWINDOW) SetVisible(*w, false);
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  SWindowState* w = FindWindowState(window);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  SWindowState* w = FindWindowState(window);
  if (!w || !rect) return FALSE;
  const RECT c = ClientRectOf(*w);
  *rect = RECT{0, 0, Width(c), Height(c)};
  return TRUE;
}

LONG GetWindowLongW(HWND window, int index) {
  SWindowState* w = FindWindowState(window);
  if (!w) return 0;
  if (index == GWL_EXSTYLE) return static_cast<LONG>(w->exStyle);
  if (index != GWL_STYLE) return 0;
  DWORD style = w->style;
  if (w->visible) style |= WS_VISIBLE;
  if (w->minimized) style |= WS_MINIMIZE;
  if (w->maximized) style |= WS_MAXIMIZE;
  return static_cast<LONG>(style);
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
  SWindowState* w = FindWindowState(window);
  if (!w) return 0;
  // Read before the write, so the result includes the show-state bits as they stood. An unknown
  // index returns 0 and stores nothing.
  const LONG previous = GetWindowLongW(window, index);
  const DWORD v = static_cast<DWORD>(value);
  if (index == GWL_EXSTYLE) {
    w->exStyle = v;
  } else if (index == GWL_STYLE) {
    // As on Windows the visible bit is taken as given without showing or hiding anything;
    // the window stays on screen until it is hidden or shown again.
    w->style = v & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->visible = (v & WS_VISIBLE) != 0;
  }
  return previous;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  SWindowState* w = FindWindowState(window);
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = w->placementFlags;
  placement->showCmd =
      w->minimized ? SW_SHOWMINIMIZED : (w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  // These positions are not tracked, and SetWindowPlacement ignores them.
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->normalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  SWindowState* w = FindWindowState(window);
  if (!w || !placement) return FALSE;
  // Stored for every command, so a window hidden or minimised here returns to the new rectangle
  // when restored.
  w->normalRect = placement->rcNormalPosition;
  switch (placement->showCmd) {
    case SW_HIDE:
      SetVisible(*w, false);
      return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMAXIMIZED:
      ShowWindow(window, static_cast<int>(placement->showCmd));
      // Must follow ShowWindow, which writes its own flags when it minimises.
      w->placementFlags = placement->flags;
      return TRUE;
    default: {
      const RECT old = ClientRectOf(*w);
      if (w->minimized || w->maximized) SDL_RestoreWindow(w->sdl);
      // Cleared before ApplyGeometry so that its WM_SIZE says SIZE_RESTORED.
      w->minimized = false;
      w->maximized = false;
      w->placementFlags = placement->flags;
      w->rect = w->normalRect;
      ApplyGeometry(*w, old, true);
      SetVisible(*w, true);
      return TRUE;
    }
  }
}

HWND GetActiveWindow() { return g_window && g_active ? TopWindow() : nullptr; }
HWND GetFocus() { return GetActiveWindow(); }

BOOL ScreenToClient(HWND window, POINT* point) {
  SWindowState* w = FindWindowState(window);
  if (!w || !point) return FALSE;
  // Uses the layer's stored geometry, not SDL's. With the client at 103,115, screen point 110,120
  // becomes 7,5.
  const POINT o = ClientOrigin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  SWindowState* w = FindWindowState(window);
  if (!w || !point) return FALSE;
  const POINT o = ClientOrigin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL SetWindowTextW(HWND window, const wchar_t* text) {
  SWindowState* w = FindWindowState(window);
  if (!w) return FALSE;
  SDL_SetWindowTitle(w->sdl, ToUtf8(text).c_str());
  return TRUE;
}

BOOL GetNativeClientRect(HWND window, RECT* rect) {
  SWindowState* w = FindWindowState(window);
  if (!w || !rect) return FALSE;
  int x = 0, y = 0, cw = 0, ch = 0;
  // Asks SDL directly, so the answer can differ from the stored rectangle, for instance in the
  // 1-pixel minimum size.
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &cw, &ch);
  *rect = RECT{x, y, x + cw, y + ch};
  return TRUE;
}

void InjectWindowClose() {
  if (!g_window) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // The ID ties the event to our window, as in a real close request; the window itself stays until
  // something handles the event.
  e.window.windowID = SDL_GetWindowID(g_window->sdl);
  SDL_PushEvent(&e);
}

// Activation follows SDL's focus events (the pump calls this).
void SetActiveFromSdl(bool active) { g_active = active; }

}  // namespace zelos

namespace zelos {

BOOL SetWindowIconPixels(HWND window, const uint32_t* pixels, int width, int height) {
  SDL_Window* sdl = ToSdlWindow(window);
  if (!sdl || !pixels || width <= 0 || height <= 0) return FALSE;
  // The surface borrows the caller's pixels without copying, with a row of width * 4 bytes (32
  // pixels make 128). SDL keeps its own copy of the icon, so the surface can be freed at once and
  // the pixels stay the caller's.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return FALSE;
  SDL_SetWindowIcon(sdl, surface);
  SDL_FreeSurface(surface);
  return TRUE;
}

}  // namespace zelos
