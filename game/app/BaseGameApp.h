// CBaseGameApp: the platform-neutral base of the application object. It owns the frame timer
// and the per-second frame counters, the activity and exit flags and the developer-overlay
// elements; it runs Init and Release in a fixed order through the hooks that the Windows layer
// (CGameAppWinPC) implements, drives the per-frame Update and Render, and handles pause,
// suspension, freezing and resumption. One application object exists (CGameApp::GetInstance);
// Current() reaches it as this class. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/Timer.h"

namespace zelcore {
struct SDevInitParams;
}
namespace zelgame {
class CGUILabel;
class CGUIEditBox;
class CGUIListBox;
}

class CBaseGameApp {
 public:
  CBaseGameApp();
  virtual ~CBaseGameApp();

  CBaseGameApp(const CBaseGameApp&) = delete;
  CBaseGameApp& operator=(const CBaseGameApp&) = delete;

  // The application object, or null before it is made and after it is deleted.
  static CBaseGameApp* Current();
  static void SetCurrent(CBaseGameApp* app);

  virtual int InitWindow() = 0;
  virtual int InitVideoParams() = 0;
  virtual int InitRender() = 0;
  virtual int InitInput() = 0;
  virtual int InitSound() = 0;
  virtual int InitTextManager() = 0;
  virtual int InitVideo() = 0;
  virtual int InitLanguage();
  virtual int LoadInfoLabel(const wchar_t* file);
  virtual void UpdateInfoLabel();
  virtual void RenderInfoLabel();
  virtual void ReInitInfoLabel();
  virtual int LoadInfoListBox(const wchar_t* file);
  virtual void UpdateDebugList(float dt);
  virtual void RenderDebugList();
  virtual void ReInitDebugList();
  virtual int LoadInfoCode(const wchar_t* file);
  virtual void RenderInfoCode();
  virtual void ReInitInfoCode();
  virtual void UpdateInfoCode(float dt);
  virtual void ShowInfoCode();
  virtual void CheckInfoCodeKey() = 0;
  virtual void UpdateCheats(float dt);
  virtual bool ExecuteCommand();
  virtual bool UpdateDebugKeys();
  virtual void HideInfoCode();
  virtual int UpdateGame(float dt) = 0;
  virtual int RenderGame(float dt) = 0;
  virtual int RenderCursor(float dt) = 0;
  virtual int ChangeScreenModeForTestRamka() = 0;
  virtual int ChangeScreenModeForTestRamkaMin() = 0;
  virtual int Update(float dt);
  virtual int Render(float dt);
  // 1 success, 0 failure (the caller then skips Run).
  virtual int Init(const wchar_t* settingsFile, const wchar_t* overlayFile);
  virtual void Run() = 0;
  virtual void Release();
  virtual int Pause();
  virtual int Suspending();
  virtual int Frozen();
  virtual int UnPause(bool unfreeze);
  virtual void SetResumeTime() { m_resumeTime = std::time(nullptr); }
  virtual int UnFrozen();
  virtual void Activate();
  virtual int IsActive() { return m_windowActive && !m_minimized; }
  virtual int OnClose() = 0;
  virtual void RequestExit() { m_loopEnded = 1; }
  virtual int CorrectDisplaySettings() = 0;
  virtual void RequestDisplayCheck() { m_displayCheckCount = 100; }
  virtual int ReInitRenderForChangeSize() = 0;
  virtual bool ReInitChangeFov();
  virtual int ReInit();
  virtual int ReLoadTexts() { return 1; }
  virtual int ChangeScreenModeSwapWindowedFullscreen() = 0;
  // Re-creates (recreate) the window and the device for `params`, which become the current
  // render start parameters on success; `retry` brings the current ones back after a failed
  // device re-initialisation; `save` writes the video settings. 1 success, 0 failure.
  virtual int ReInitRender(zelcore::SDevInitParams* params, int recreate, int desktopChanged, int retry,
                           int save) = 0;
  virtual double GetPausedSeconds() { return std::difftime(m_resumeTime, m_pauseTime); }
  virtual bool QueryAppFlag(int) { return false; }
  virtual bool AllowAppAction() { return true; }
  virtual bool IsCheatOn() { return true; }
  virtual void SetDebugListShown(int shown) { m_debugListShown = shown != 0; }

  // State for the Windows layer and for tests.
  int32_t GetFramesThisSecond() const { return m_framesThisSecond; }
  float GetSecondsThisSecond() const { return m_secondsThisSecond; }
  int32_t GetDisplayCheckCount() const { return m_displayCheckCount; }
  int32_t IsExitRequested() const { return m_exitRequested; }
  int32_t IsLoopEnded() const { return m_loopEnded; }
  int32_t IsStarting() const { return m_starting; }
  int32_t IsWindowActive() const { return m_windowActive; }
  int32_t GetDisplayChangeMessages() const { return m_displayChangeMessages; }
  bool IsTestFrameMode() const { return m_testFrameMode; }
  bool IsTestFrameMinMode() const { return m_testFrameMinMode; }
  int32_t IsMinimized() const { return m_minimized; }

  // The developer console's process-wide state: the debug list, the key-sequence position and
  // the touch-gesture step (1 waiting).
  static zelgame::CGUIListBox* GetDebugList();
  static void ResetConsoleState();
  static int GetCheatKeyPosition();
  static int GetGestureStep();
  bool IsFpsShown() const { return m_fpsShown; }
  bool IsInfoShown() const { return m_infoShown; }
  bool IsCodeBoxShown() const { return m_codeBoxShown; }
  const std::wstring& GetLabelText() const { return m_labelText; }
  zelgame::CGUILabel* GetInfoLabel() const { return m_infoLabel; }
  zelgame::CGUIEditBox* GetCodeBox() const { return m_codeBox; }

  // The language names the options window offers, filled by Init.
  static std::vector<std::wstring>& LanguageNames();

 protected:
  zelcore::CTimerWinPC m_frameTimer;
  int32_t m_framesThisSecond = 0;
  float m_secondsThisSecond = 0.0f;
  zelgame::CGUILabel* m_infoLabel = nullptr;
  bool m_fpsShown = false;
  bool m_infoShown = false;
  bool m_debugListShown = false;
  bool m_languageShown = false;
  std::wstring m_labelText;
  zelgame::CGUIEditBox* m_codeBox = nullptr;
  bool m_codeBoxShown = false;
  bool m_testFrameMode = false;
  bool m_testFrameMinMode = false;
  float m_savedMinViewHeight = 0.0f;
  int32_t m_displayCheckCount = 0;
  int32_t m_displayChangeMessages = 0;
  std::time_t m_pauseTime = 0;
  std::time_t m_resumeTime = 0;
  int32_t m_exitRequested = 0;
  int32_t m_windowActive = 1;
  int32_t m_minimized = 0;
  int32_t m_active = 1;
  int32_t m_starting = 1;
  int32_t m_loopEnded = 0;
  int32_t m_texturesLastFrame = 0;
  int32_t m_particlesLastFrame = 0;
  bool m_logTexturesNextFrame = false;

 private:
  // The two ways into the developer mode, run every frame while it is off.
  void UpdateCheatKeys();
  void UpdateCheatTouches();
  void ClearInputStates();
  void FreezeMedia();
};
