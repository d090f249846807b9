// CGameAppWinPC: the Windows layer of the application object. It implements the platform hooks
// of Init (video parameters, text manager, window, input, render system, sound, video,
// language), the window procedure of the game window, the message and frame loop Run with its
// frame pacing, and the reactions to activation, minimising, closing and display changes. The
// game class CGameApp derives from it. Main thread only.
#pragma once

#include <cstdint>

#include "app/BaseGameApp.h"
#include "platform/os/MessagesOs.h"

namespace zelcore {
struct SUpdatePointerInfo;
}

class CGameAppWinPC : public CBaseGameApp {
 public:
  CGameAppWinPC();
  ~CGameAppWinPC() override;

  static CGameAppWinPC* Current();
  static void SetCurrent(CGameAppWinPC* app);
  // The procedure registered with the window system: the current application's WindowProc, or
  // the default processing when it answers -1 or there is no application.
  static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  int InitVideoParams() override;
  int InitTextManager() override;
  int InitWindow() override;
  int InitInput() override;
  int InitRender() override;
  int InitSound() override;
  // The window's icon from the taskbar picture made before any screenshot.
  void SetIconFromTaskbarImage();
  // Print Screen's file; false (logged) when none was written.
  bool WriteScreenshot();
  int InitVideo() override;
  int InitLanguage() override;
  int Render(float dt) override;
  void Release() override;
  int Pause() override;
  int UnPause(bool unfreeze) override;
  void UpdateInfoLabel() override;
  void CheckInfoCodeKey() override;
  bool ExecuteCommand() override;
  bool UpdateDebugKeys() override;
  bool IsCheatOn() override;
  void Run() override;

  // Screen modes and display changes. The swap answers 1 done, 0 the re-initialisation failed,
  // -1 no mode to switch to; the others 1 or 0.
  int CorrectDisplaySettings() override;
  int ChangeScreenModeSwapWindowedFullscreen() override;
  int ChangeScreenModeForTestRamka() override;
  int ChangeScreenModeForTestRamkaMin() override;
  int ReInitRenderForChangeSize() override;
  int ReInitRender(zelcore::SDevInitParams* params, int recreate, int desktopChanged, int retry,
                   int save) override;

  // -1 asks for the default processing.
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // One active pass of the main loop (for tests as well): pacing, frame time, per-second
  // counters, the services' updates, then Update and Render. 0 ends the loop.
  int RunActivePass();

  bool IsFrameLimiterOn() const { return m_frameLimiterOn; }
  bool IsTaskbarImageMode() const { return m_taskbarImageMode; }
  int32_t GetNonClientClickState() const { return m_nonClientClick; }
  // The last measured frame time and the step time the updates received.
  float GetLastFrameTime() const { return m_lastFrameTime; }
  float GetLastStepTime() const { return m_lastStepTime; }

 protected:
  // Draws the first picture as soon as the device and its render settings exist, before the
  // rest of the load; nothing here.
  virtual void ShowFirstPicture() {}
  // Hands a pointer event to the mouse (when it exists).
  virtual void SendPointer(const zelcore::SUpdatePointerInfo& info);

 private:
  // The two developer test frames: the window shrinks to the minimum width and `height`; the
  // minimum view height is replaced by the test height while the small frame is on.
  int ChangeScreenModeForTest(bool& mode, float height, bool lowerViewHeight, const wchar_t* begin,
                              const wchar_t* noWindow, const wchar_t* failed, const wchar_t* done);
  void PointerEvent(uint32_t code, int32_t x, int32_t y, uint8_t action);

  bool m_frameLimiterOn = true;
  bool m_taskbarImageMode = false;
  int32_t m_nonClientClick = 0;
  MSG m_lastMessage;
  float m_lastFrameTime = 0.0f;
  float m_lastStepTime = 0.0f;
};
