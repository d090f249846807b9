/*
 * Decides when the loading screen draws and when it is over. ShowFirstLogo may come first; Start
 * makes the tracker and loads the picture, Step is then called again and again, and Finish saves
 * the times and fills the bar. Step copies the tracker's percentage into the bar's value, and
 * GetState reads that value together with the logo, which is dropped once its Update answers
 * false.
 */
#include "interface/BaseLoadProgress.h"

#include <algorithm>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderSystemWinPC.h"
#include "scene/StaticObject3D.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseLoadProgress";

}  // namespace

CBaseLoadProgress::CBaseLoadProgress(CLoadProgressHost& host) : m_host(host) {}

CBaseLoadProgress::~CBaseLoadProgress() { CBaseLoadProgress::Release(); }

void CBaseLoadProgress::MakeLogo(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder,
                                 const SLogoSettings* config) {
  if (!config || (!fallbackLogoFolder && !logoFolder)) return;
  m_logo = std::make_unique<CBaseLogoApp>(config->timePlus, config->timeVisible, config->timeMinus, config->skip == 1);
  // A logo that fails to set up is dropped, and loading goes on without one.
  if (!m_logo->Init(fallbackLogoFolder, logoFolder)) m_logo.reset();
}

bool CBaseLoadProgress::ShowFirstLogo(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder,
                                      const SLogoSettings* config) {
  MakeLogo(fallbackLogoFolder, logoFolder, config);
  m_firstLogoShown = true;
  // The fade-in's first frame: its opacity written before it is drawn.
  if (m_logo && !m_logo->Update(0.0f)) m_logo.reset();
  m_stepTimer.ZeroTimer();
  m_sinceDraw = 0.0f;
  return DrawFrame(0.0f, false);
}

bool CBaseLoadProgress::Start(const wchar_t* fallbackLogoFolder, const wchar_t* logoFolder,
                              const SLogoSettings* config) {
  // After the first logo frame the time goes on running: the logo fades in while the rest loads.
  if (!m_firstLogoShown) MakeLogo(fallbackLogoFolder, logoFolder, config);
  m_tracker = std::make_unique<ProgressTracker>(m_host.GetSaveRoot(), m_host.GetAppRoot());
  m_tracker->Load();
  m_progress = 0.0f;
  m_trackerPercent = 0.0f;
  if (!m_firstLogoShown) m_stepTimer.ZeroTimer();
  if (!LoadObjects()) return ZEL_FAIL(false, "", kSource, L"CBaseLoadProgress. Load objects");
  // Zeroed again so that loading the picture does not count as part of the first step.
  if (!m_firstLogoShown) m_stepTimer.ZeroTimer();
  return true;
}

void CBaseLoadProgress::Finish() {
  if (m_tracker) m_tracker->Save();
  m_tracker.reset();
  m_progress = 100.0f;
  m_trackerPercent = 100.0f;
  m_totalTime += static_cast<float>(m_stepTimer.GetElapsedTime());
  ZEL_LOG_INFO("", kSource, L"Total load time = %f.5", static_cast<double>(m_totalTime));
}

int32_t CBaseLoadProgress::GetState() {
  // Tested first, so a bar that was full at its first step does not wait for the logo. With a
  // start of 30 and the bar at 100, the state stays LOAD_RUNNING until the logo is gone.
  if (m_progress >= 100.0f && m_start >= 100.0f) return LOAD_DONE_AT_FIRST_STEP;
  if (!m_logo && m_progress >= 100.0f && m_started) return LOAD_DONE;
  return LOAD_RUNNING;
}

bool CBaseLoadProgress::Step(bool force) {
  if (m_stopped) return false;
  if (!PumpInput(force)) return false;
  const float dt = static_cast<float>(m_stepTimer.GetElapsedTime());
  m_totalTime += dt;
  m_sinceDraw += dt;
  zelcore::CBaseRenderSystem* render =
      zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance() : nullptr;
  const bool still = !m_host.IsApplicationActive() || (render && render->IsDeviceLost());
  // The cap keeps a long loading step from jumping over a fade: after 2 seconds of loading the
  // logo moves on by 0.1.
  const float logoTime = still ? 0.0f : std::min(dt, 0.1f);
  if (m_tracker) m_trackerPercent = m_tracker->GetProgress();
  if (m_logo && !m_logo->Update(logoTime)) m_logo.reset();
  const bool due = m_sinceDraw >= 0.1f;
  // Leaves early while the bar would move by less than one percent: bar 40, tracker 40.6, last
  // draw 0.05 seconds ago. A tracker at 0 gives no such measure, so the step's length decides
  // further down.
  if (!due && m_trackerPercent - m_progress < 1.0f && m_trackerPercent > 0.0f && m_progress < 100.0f && !force)
    return true;
  if (m_trackerPercent > 0.0f) m_progress = m_trackerPercent;
  if (!m_started) {
    m_start = m_progress;
    m_started = 1;
    // The first step only fixes the bar's zero, unless the logo is already on view: then the
    // frame goes on with it.
    if (!m_firstLogoShown) return true;
  }
  if (!due && m_progress < 0.0f) return true;
  m_progress = std::min(m_progress, 100.0f);
  // The bar's value is already updated here; a short step only puts off its drawing until 0.1
  // seconds have gathered.
  if (!due && dt < 0.04f && !force) return true;
  if (m_noticePending) OnNotice();
  if (!force && zelcore::GlobalMouseExists()) zelcore::CGlobalMouseGetInstance()->SetVisibleSystemCursor(true, false);
  UpdateBar();
  m_sinceDraw = 0.0f;
  return DrawFrame(dt, force);
}

bool CBaseLoadProgress::Release() {
  for (SModel& model : m_models) {
    if (!model.object) continue;
    model.object->Release(1);
    delete model.object;
    model.object = nullptr;
  }
  m_models.clear();
  m_logo.reset();
  m_tracker.reset();
  return true;
}
