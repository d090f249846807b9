// CBaseLoadProgress: the loading screen's logic. The game loads on the main thread and calls
// Step between its loading steps; each step measures the time, lets the platform pump its
// messages and input, advances the logo splash and draws a frame when enough has changed. The
// bar follows the load-timing tracker (the share of the previous load passed at this step),
// not the work done. CLoadProgressWinPC adds the frame and the pump, CLoadProgress the game's
// picture. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Timer.h"
#include "interface/BaseLogoApp.h"
#include "interface/LoadProgressHost.h"
#include "interface/ProgressTracker.h"

namespace zelgame {
class CStaticObject3D;
}

class CBaseLoadProgress {
 public:
  // One model of the loading picture.
  struct SModel {
    int32_t loaded = 0;
    int32_t bar = 0;       // the progress bar ("Alpha")
    int32_t render2D = 0;  // "Render2D"
    float xMove = 0.0f;    // "XMove"
    float zMove = 1.0f;    // "ZMove"
    zelgame::CStaticObject3D* object = nullptr;  // owned
  };

  // The host outlives the screen.
  explicit CBaseLoadProgress(CLoadProgressHost& host);
  virtual ~CBaseLoadProgress();

  CBaseLoadProgress(const CBaseLoadProgress&) = delete;
  CBaseLoadProgress& operator=(const CBaseLoadProgress&) = delete;

  virtual bool LoadObjects() { return true; }
  virtual void OnNotice() {}
  virtual void UpdateBar() {}
  virtual void RenderObjects() {}
  virtual bool DrawFrame(float, bool) { return true; }
  virtual bool PumpInput(bool) { return true; }
  // Makes the logo (when `config` is given with at least one folder) and a fresh tracker, and
  // loads the picture; false (logged) when the picture cannot be loaded.
  virtual bool Start(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder, const SLogoSettings* config);
  // Makes the logo as Start does and presents its first frame at once, before anything else
  // loads; the later Start keeps this logo, and the logo's time runs from this frame on. The
  // frame's result (true without a logo image: the frame is the empty clear colour).
  bool ShowFirstLogo(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder, const SLogoSettings* config);
  // Saves the tracker's times, puts the bar at 100 and logs the total load time.
  virtual void Finish();
  // The states GetState gives: still loading (or the logo still on), loaded with the logo
  // ended, or complete at the first step.
  enum { LOAD_RUNNING = 0, LOAD_DONE = 1, LOAD_DONE_AT_FIRST_STEP = 2 };
  virtual int32_t GetState();
  // One loading step; false once stopped or when the frame could not be drawn.
  virtual bool Step(bool force);
  virtual void RequestNotice() { m_noticePending = 1; }
  // Every later Step answers false at once.
  virtual void Stop() { m_stopped = 1; }
  // Deletes the models, the logo and the tracker.
  virtual bool Release();
  virtual bool Reposition() { return true; }

  bool IsFirstLogoShown() const { return m_firstLogoShown; }
  float GetProgress() const { return m_progress; }
  float GetStart() const { return m_start; }
  bool IsStarted() const { return m_started != 0; }
  float GetTotalTime() const { return m_totalTime; }
  CBaseLogoApp* GetLogo() const { return m_logo.get(); }
  ProgressTracker* GetTracker() const { return m_tracker.get(); }
  const std::vector<SModel>& GetModels() const { return m_models; }

 protected:
  float m_progress = 0.0f;
  float m_start = 0.0f;
  int32_t m_started = 0;
  float m_trackerPercent = 0.0f;
  float m_sinceDraw = 0.0f;
  float m_totalTime = 0.0f;
  std::vector<SModel> m_models;
  std::unique_ptr<ProgressTracker> m_tracker;
  std::unique_ptr<CBaseLogoApp> m_logo;
  zelcore::CTimerWinPC m_stepTimer;
  int32_t m_noticePending = 0;
  int32_t m_stopped = 0;
  CLoadProgressHost& m_host;

 private:
  void MakeLogo(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder, const SLogoSettings* config);

  bool m_firstLogoShown = false;
};
