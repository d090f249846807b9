// zelcore::CWindowSystemWinPC: registers the window class, creates the game's window, places
// and sizes it for windowed or full-screen play against the desktop work area, switches
// between the two (ReInit), keeps it at its computed size and place once a frame
// (CorrectSizeWindow) and hands every window message to the game's window procedure.
// Main thread only: the window belongs to the thread that called Init.
#pragma once

#include <cstdint>

#include "core/BaseWindowSystem.h"
#include "platform/os/WindowOs.h"

namespace zelcore {

class CWindowSystemWinPC : public CBaseWindowSystem {
 public:
  static constexpr int kTitleSize = 300;

  CWindowSystemWinPC();
  // Destroys the window when one exists and unregisters the class this object registered.
  ~CWindowSystemWinPC() override;

  RECT GetClientRect() override;

  // Registers the class, creates and shows the window; 0, or E_FAIL (logged).
  virtual HRESULT Init(const wchar_t* title, uint32_t iconId, int32_t width, int32_t height,
                       int32_t fullScreen, WNDPROC windowProc, HWND parent);
  // Switches mode; the window takes the new mode's rectangle on the next CorrectSizeWindow.
  virtual HRESULT ReInit(int32_t width, int32_t height, int32_t fullScreen, int32_t unused,
                         HWND parent);
  // Once a frame: keeps the window at the computed rectangle; topMost keeps it above others.
  virtual void CorrectSizeWindow(int32_t width, int32_t height, bool topMost);
  virtual void SetSizeDesktop(int32_t width, int32_t height, const RECT& workArea);
  virtual int32_t GetWidthDesktop() const { return m_desktopWidth; }
  virtual int32_t GetHeightDesktop() const { return m_desktopHeight; }
  virtual HRESULT ShowWindow();
  virtual HWND GetHWND() const { return Hwnd; }
  virtual bool IsFullScreen() const { return m_fullScreen != 0; }
  // The window rectangle in screen pixels; all zero while no window exists.
  virtual RECT GetWindowRect();
  virtual bool IsActive() const;
  virtual bool IsFocus() const;

  // The computed rectangle (for tests and the render system).
  const RECT& GetComputedRect() const { return m_winRect; }

  // The class's window procedure.
  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  static HWND Hwnd;
  static WNDCLASSEXW ClassEx;
  static WNDPROC HWndProc;
  static wchar_t sWName[kTitleSize];
  static int32_t bRegClass;

 protected:
  virtual HRESULT InitializeClassex(uint32_t iconId);
  virtual HRESULT InitializeRectWindow(bool log);
  virtual HRESULT InitializeWindow(HWND parent);
  virtual DWORD GetWindowStylePr(bool fullScreen) const;

 private:
  MSG m_msg;
  int32_t m_fullScreen = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_desktopWidth = 0;
  int32_t m_desktopHeight = 0;
  RECT m_rDesktop;
  DWORD m_style = 0x00CB0000u;
  DWORD m_savedStyle = 0x00CB0000u;
  WINDOWPLACEMENT m_savedPlacement;
  uint8_t m_savedTopMost = 0;
  RECT m_winRect;
  int32_t m_placedAfterReInit = 0;
  int32_t m_desktopChanged = 0;
  // This object registered the class (WM_DESTROY clears bRegClass; the class must still go).
  bool m_registeredClass = false;
};

CWindowSystemWinPC* CGlobalWindowSystemGetInstance2();

}  // namespace zelcore
