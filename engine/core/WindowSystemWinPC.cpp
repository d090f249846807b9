/*
 * Registers the window class, creates the program's window and moves it between windowed and
 * full-screen form. Init registers the class and calls ReInit, which computes the rectangle,
 * creates the window if there is none and applies style and size; CorrectSizeWindow later brings
 * the window back to its computed place. The rectangle is centred in the work area stored by
 * SetSizeDesktop, so that call belongs before Init. The window handle and the class flag are
 * static because the static WndProc, called by the system without an object, has to reach them.
 */
#include "core/WindowSystemWinPC.h"

#include <cwchar>

#include "core/DebugLog.h"
#include "core/GlobalInstance.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/MessagesOs.h"

namespace zelcore {

namespace {

const wchar_t* const kSource = L"..\\Core\\Source\\Window\\WinPC\\WindowSystemWinPC";
const wchar_t* const kClassName = L"ZEL Class name";
const DWORD kWindowedStyle = 0x00CA0000u;       // caption, system menu, minimise box
const DWORD kCreateFullStyle = 0x90000000u;     // pop-up, visible
const DWORD kFullScreenStyle = 0x80000000u;     // pop-up
const DWORD kMinMaxBits = 0x01000000u | 0x20000000u;

CWindowSystemWinPC* g_windowSystem = nullptr;

// Takes the bare level name and adds its namespace; `line` is a number written at the call, not
// __LINE__.
#define WS_LOG(level, line, ...) \
  ::zelcore::LogMessage("", ::zelcore::level, kSource, line, __VA_ARGS__)

}  // namespace

HWND CWindowSystemWinPC::Hwnd = nullptr;
WNDCLASSEXW CWindowSystemWinPC::ClassEx;
WNDPROC CWindowSystemWinPC::HWndProc = nullptr;
wchar_t CWindowSystemWinPC::sWName[CWindowSystemWinPC::kTitleSize] = {};
int32_t CWindowSystemWinPC::bRegClass = 0;

CWindowSystemWinPC::CWindowSystemWinPC() { sWName[0] = 0; }

// The window goes first, since a class cannot be unregistered while a window of it exists.
// WM_DESTROY makes WndProc clear Hwnd and bRegClass during DestroyWindow, so m_registeredClass is
// what still tells that the class has to be unregistered.
CWindowSystemWinPC::~CWindowSystemWinPC() {
  if (Hwnd && !zelos::DestroyWindow(Hwnd))
    WS_LOG(LOG_ERROR, 414, L"CWindowSystemWinPC::~CWindowSystemWinPC. Destroy window %ls", sWName);
  if ((bRegClass || m_registeredClass) && !zelos::UnregisterClassW(kClassName, ClassEx.hInstance))
    WS_LOG(LOG_ERROR, 419, L"CWindowSystemWinPC::~CWindowSystemWinPC.  UnregisterClass.");
  m_registeredClass = false;
  Hwnd = nullptr;
  bRegClass = 0;
}

LRESULT CWindowSystemWinPC::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Forgets the handle when the window is destroyed from outside too, so a later ReInit creates a
  // new one. The message is still passed on below.
  if (message == WM_DESTROY && window == Hwnd) {
    bRegClass = 0;
    Hwnd = nullptr;
  }
  if (HWndProc) return HWndProc(window, message, wParam, lParam);
  return zelos::DefWindowProcW(window, message, wParam, lParam);
}

HRESULT CWindowSystemWinPC::Init(const wchar_t* title, uint32_t iconId, int32_t width,
                                 int32_t height, int32_t fullScreen, WNDPROC windowProc,
                                 HWND parent) {
  // Stored before the window exists, because CreateWindowExW already sends messages through
  // WndProc.
  HWndProc = windowProc;
  m_fullScreen = fullScreen;
  std::wcsncpy(sWName, title ? title : L"", kTitleSize - 1);
  // wcsncpy leaves a title that fills the space unterminated.
  sWName[kTitleSize - 1] = 0;
  if (FAILED(InitializeClassex(iconId))) {
    WS_LOG(LOG_ERROR, 66, L"CWindowSystemWinPC::Init. Init class window Orvelle class");
    return E_FAIL;
  }
  if (FAILED(ReInit(width, height, fullScreen, 1, parent))) {
    WS_LOG(LOG_ERROR, 71, L"ReInit. Init rect window %ls", sWName);
    return E_FAIL;
  }
  // PM_NOREMOVE only looks: a waiting message is copied to m_msg and stays in the queue.
  zelos::PeekMessageW(&m_msg, nullptr, 0, 0, PM_NOREMOVE);
  return S_OK;
}

HRESULT CWindowSystemWinPC::InitializeClassex(uint32_t iconId) {
  ClassEx = WNDCLASSEXW();
  ClassEx.cbSize = sizeof(WNDCLASSEXW);
  ClassEx.style = CS_DBLCLKS;
  ClassEx.lpfnWndProc = &CWindowSystemWinPC::WndProc;
  ClassEx.hInstance = zelos::GetModuleHandleW(nullptr);
  ClassEx.hIcon = iconId ? zelos::LoadIconW(ClassEx.hInstance, MAKEINTRESOURCEW(iconId)) : nullptr;
  ClassEx.hCursor = zelos::LoadCursorW(nullptr, IDC_ARROW);
  ClassEx.hbrBackground = reinterpret_cast<HBRUSH>(zelos::GetStockObject(BLACK_BRUSH));
  ClassEx.lpszClassName = kClassName;
  // Fails when the class name is already registered, so this cannot run twice without an
  // unregister between.
  if (!zelos::RegisterClassExW(&ClassEx)) {
    WS_LOG(LOG_ERROR, 255, L"CWindowSystemWinPC::InitializeClassex. Register class window %ls",
           kClassName);
    return E_FAIL;
  }
  // Two flags for one fact: WndProc clears bRegClass with the window, while m_registeredClass
  // holds until the destructor.
  bRegClass = 1;
  m_registeredClass = true;
  return S_OK;
}

HRESULT CWindowSystemWinPC::InitializeRectWindow(bool log) {
  const RECT& d = m_rDesktop;
  if (log)
    WS_LOG(LOG_INFO, 204,
           L"CWindowSystemWinPC::InitializeRectWindow. rDesktop left = %i top = %i right = %i "
           L"bottom = %i",
           d.left, d.top, d.right, d.bottom);
  const int32_t cx = d.left + (d.right - d.left) / 2;
  const int32_t cy = d.top + (d.bottom - d.top) / 2;
  RECT r;
  if (m_fullScreen) {
    // Full screen starts at the origin; the work area plays no part.
    r = RECT{0, 0, m_width, m_height};
  } else {
    const int32_t b = zelos::GetSystemMetrics(SM_CXBORDER) + zelos::GetSystemMetrics(SM_CXEDGE);
    const int32_t c = zelos::GetSystemMetrics(SM_CYCAPTION);
    const int32_t v = zelos::GetSystemMetrics(SM_CYBORDER) + zelos::GetSystemMetrics(SM_CYEDGE);
    // The requested size is the client area, so borders and caption are added around it. Centre
    // (960, 520), size 800 x 600, b = v = 3 and c = 23 give left 557, right 1363, top 205, bottom
    // 834: 806 x 629 outside. The odd caption pixel goes to the top.
    r.left = cx - m_width / 2 - b;
    r.right = cx + m_width / 2 + b;
    r.top = cy - m_height / 2 - (c / 2 + c % 2) - v;
    r.bottom = cy + m_height / 2 + c / 2 + v;
    if (log)
      WS_LOG(LOG_INFO, 229, L"CWindowSystemWinPC::InitializeRectWindow. rect_tray cx = %i cy = %i",
             cx, cy);
  }
  m_winRect = r;
  if (log)
    WS_LOG(LOG_INFO, 234,
           L"CWindowSystemWinPC::InitializeRectWindow. WinRect left = %i top = %i right = %i "
           L"bottom = %i",
           r.left, r.top, r.right, r.bottom);
  return S_OK;
}

DWORD CWindowSystemWinPC::GetWindowStylePr(bool fullScreen) const {
  return fullScreen ? kCreateFullStyle : kWindowedStyle;
}

HRESULT CWindowSystemWinPC::InitializeWindow(HWND parent) {
  // Created in windowed style even for full screen, so that ReInit has a windowed style and
  // placement to save before it switches.
  m_style = GetWindowStylePr(false);
  Hwnd = zelos::CreateWindowExW(0, kClassName, sWName, m_style, m_winRect.left, m_winRect.top,
                                m_winRect.right - m_winRect.left, m_winRect.bottom - m_winRect.top,
                                parent, nullptr, zelos::GetModuleHandleW(nullptr), nullptr);
  if (!Hwnd) {
    WS_LOG(LOG_ERROR, 289, L"CWindowSystemWinPC::InitializeWindow. Create window %ls", sWName);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CWindowSystemWinPC::ReInit(int32_t width, int32_t height, int32_t fullScreen, int32_t,
                                   HWND parent) {
  m_width = width;
  m_height = height;
  // The rectangle computed below already uses the latest work area.
  m_desktopChanged = 0;
  WS_LOG(LOG_INFO, 86, L"CWindowSystemWinPC::ReInit. Beg");
  if (FAILED(InitializeRectWindow(true))) {
    WS_LOG(LOG_ERROR, 93, L"CWindowSystemWinPC::ReInit. Init rect window %ls", sWName);
    return E_FAIL;
  }
  bool created = false;
  if (!Hwnd) {
    if (FAILED(InitializeWindow(parent))) {
      WS_LOG(LOG_ERROR, 101, L"CWindowSystemWinPC::ReInit. Init window %ls", sWName);
      return E_FAIL;
    }
    created = true;
    const int digitizer = zelos::GetSystemMetrics(SM_DIGITIZER);
    if (digitizer & 0x40) WS_LOG(LOG_INFO, 108, L"CWindowSystemWinPC::ReInit. Multitouch found!!!");
    if (digitizer & 0x01)
      WS_LOG(LOG_INFO, 110, L"CWindowSystemWinPC::ReInit. Integrated touch found!!!");
    // Logged only when both bits tested above are clear.
    if (!(digitizer & 0x41))
      WS_LOG(LOG_INFO, 112, L"CWindowSystemWinPC::ReInit. Integrated touch not found!!!");
  }
  const RECT& r = m_winRect;
  if (fullScreen) {
    // Saves the windowed state on entering full screen, not on a repeated call, which would
    // overwrite it with full-screen values. `created` is tested as well because Init has already
    // set m_fullScreen by the first call.
    if (created || !m_fullScreen) {
      m_savedPlacement.length = sizeof(WINDOWPLACEMENT);
      zelos::GetWindowPlacement(Hwnd, &m_savedPlacement);
      m_savedTopMost =
          (static_cast<DWORD>(zelos::GetWindowLongW(Hwnd, GWL_EXSTYLE)) & WS_EX_TOPMOST) ? 1 : 0;
      // The minimised and maximised bits are state rather than style, so they are kept out of the
      // style put back later.
      m_savedStyle = static_cast<DWORD>(zelos::GetWindowLongW(Hwnd, GWL_STYLE)) & ~kMinMaxBits;
    }
    zelos::SetWindowLongW(Hwnd, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
    WINDOWPLACEMENT placement;
    placement.length = sizeof(WINDOWPLACEMENT);
    zelos::GetWindowPlacement(Hwnd, &placement);
    // With this flag set, restoring a minimised window would maximise it instead of giving its
    // normal size.
    if (placement.flags & WPF_RESTORETOMAXIMIZED) {
      placement.flags &= ~static_cast<UINT>(WPF_RESTORETOMAXIMIZED);
      placement.showCmd = SW_RESTORE;
      zelos::SetWindowPlacement(Hwnd, &placement);
    }
    // SWP_FRAMECHANGED makes the system recalculate the frame; a style set through SetWindowLongW
    // does not take full effect without it.
    zelos::SetWindowPos(Hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        SWP_FRAMECHANGED);
  } else {
    // A window created in this call has no saved state to return to.
    if (m_fullScreen && !created) {
      zelos::SetWindowLongW(Hwnd, GWL_STYLE, static_cast<LONG>(m_savedStyle));
      zelos::SetWindowPlacement(Hwnd, &m_savedPlacement);
      // Topmost is changed through SetWindowPos, not through the style word, hence a call that
      // neither moves nor resizes.
      zelos::SetWindowPos(Hwnd, m_savedTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
    }
    // Brought back to normal first, so that the size below applies to an ordinary window.
    if (zelos::IsIconic(Hwnd) || zelos::IsZoomed(Hwnd)) zelos::ShowWindow(Hwnd, SW_RESTORE);
    zelos::SetWindowPos(Hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                        SWP_NOMOVE | SWP_NOZORDER);
  }
  m_fullScreen = fullScreen;
  if (!zelos::IsWindowVisible(Hwnd)) zelos::ShowWindow(Hwnd, SW_SHOW);
  // The windowed path above sets the size but not the position; this flag makes CorrectSizeWindow
  // check the position once.
  m_placedAfterReInit = 1;
  return S_OK;
}

// Makes at most one placement per call, and the size comes from m_width and m_height, not from the
// arguments. With the size right, the position is corrected only after a desktop change or a
// ReInit, so a window the user has dragged stays where it is. A size mismatch leaves both flags
// set, and later calls then handle them.
void CWindowSystemWinPC::CorrectSizeWindow(int32_t, int32_t, bool topMost) {
  if (!Hwnd) return;
  InitializeRectWindow(false);
  RECT current;
  zelos::GetWindowRect(Hwnd, &current);
  const RECT& r = m_winRect;
  const HWND after = topMost ? HWND_TOPMOST : HWND_NOTOPMOST;
  const UINT flags = topMost ? 0 : SWP_SHOWWINDOW;
  auto place = [&](HWND insertAfter, UINT placeFlags) {
    zelos::SetWindowPos(Hwnd, insertAfter, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        placeFlags);
  };
  if (current.right - current.left != r.right - r.left ||
      current.bottom - current.top != r.bottom - r.top) {
    place(after, flags);
  } else if (m_desktopChanged) {
    place(after, flags);
    m_desktopChanged = 0;
  } else if (m_placedAfterReInit) {
    if (current.left != r.left || current.top != r.top) place(after, flags);
    m_placedAfterReInit = 0;
  } else if (!topMost &&
             (static_cast<DWORD>(zelos::GetWindowLongW(Hwnd, GWL_EXSTYLE)) & WS_EX_TOPMOST)) {
    place(HWND_NOTOPMOST, SWP_SHOWWINDOW);
  }
}

// Only records the values; the window itself moves at the next CorrectSizeWindow.
void CWindowSystemWinPC::SetSizeDesktop(int32_t width, int32_t height, const RECT& workArea) {
  m_desktopWidth = width;
  m_desktopHeight = height;
  m_rDesktop = workArea;
  m_desktopChanged = 1;
}

HRESULT CWindowSystemWinPC::ShowWindow() {
  if (!Hwnd) return S_OK;
  // The Win32 result only says whether the window was visible before: not a failure.
  zelos::ShowWindow(Hwnd, SW_SHOWNORMAL);
  // Sends a pending paint message at once instead of leaving it to the message queue.
  if (!zelos::UpdateWindow(Hwnd)) {
    WS_LOG(LOG_ERROR, 358, L"CWindowSystemWinPC::ShowWindow. Update window %ls", sWName);
    return E_FAIL;
  }
  return S_OK;
}

RECT CWindowSystemWinPC::GetClientRect() {
  RECT r;
  if (Hwnd) zelos::GetClientRect(Hwnd, &r);
  return r;
}

RECT CWindowSystemWinPC::GetWindowRect() {
  RECT r;
  if (Hwnd) zelos::GetWindowRect(Hwnd, &r);
  return r;
}

// GetActiveWindow and GetFocus answer for the calling thread's queue, so these are meant for the
// window's own thread.
bool CWindowSystemWinPC::IsActive() const { return Hwnd && zelos::GetActiveWindow() == Hwnd; }
bool CWindowSystemWinPC::IsFocus() const { return Hwnd && zelos::GetFocus() == Hwnd; }

CBaseWindowSystem* CGlobalWindowSystemGetInstance() { return CGlobalWindowSystemGetInstance2(); }

CWindowSystemWinPC* CGlobalWindowSystemGetInstance2() { return GetOrCreateGlobal(g_windowSystem); }

// Reads the pointer alone, so asking does not create the object.
bool GlobalWindowSystemExists() { return g_windowSystem != nullptr; }

void GlobalWindowSystemDestroy() { DestroyGlobal(g_windowSystem); }

}  // namespace zelcore
