#include "app/GameApp.h"

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "core/DebugLog.h"
#include "interface/LoadProgress.h"

namespace {
CGameApp* g_app = nullptr;
const wchar_t* const kSource = L"..\\Source\\GameApp";
}  // namespace

CGameApp* CGameApp::GetInstance() {
  if (!g_app) g_app = new CGameApp();
  if (!CBaseGameApp::Current()) CBaseGameApp::SetCurrent(g_app);
  if (!CGameAppWinPC::Current()) CGameAppWinPC::SetCurrent(g_app);
  return g_app;
}

void CGameApp::DestroyInstance() {
  delete g_app;
  g_app = nullptr;
  CBaseGameApp::SetCurrent(nullptr);
  CGameAppWinPC::SetCurrent(nullptr);
}

CGameApp::CGameApp() {
  // The game controller is made here once it exists.
  ZEL_LOG_INFO("", kSource, L"New Game Ok.");
}

CGameApp::~CGameApp() { CGameApp::Release(); }

int CGameApp::InitRender() {
  if (!CGameAppWinPC::InitRender()) return 0;
  // The vertex-buffer pools, the back models and the loading screen are the game's; they come
  // with the game controller and the loading screen.
  if (!LoadCursors(L"Data\\Cursors\\Cursors.xml")) {
    ZEL_LOG_ERROR("", kSource, L"init mouse cursor.");
    return 0;
  }
  SLogoSettings logo;
  const SLogoSettings* logoConfig = nullptr;
  if (gAppConfig) {
    logo.timePlus = gAppConfig->GetLogoTimePlus();
    logo.timeVisible = gAppConfig->GetLogoTimeVisible();
    logo.timeMinus = gAppConfig->GetLogoTimeMinus();
    logo.skip = gAppConfig->GetLogoSkip();
    logoConfig = &logo;
  }
  if (gLoadProgress && gLoadProgress->Start(nullptr, L"DataUnpack/Logo", logoConfig)) {
    ZEL_LOG_INFO("", kSource, L"Init Load Progress. OK.");
    gLoadProgress->Step(false);
    return 1;
  }
  ZEL_LOG_ERROR("", kSource, L"Init load progress");
  return 0;
}

int CGameApp::Init(const wchar_t* settingsFile, const wchar_t* overlayFile) {
  return CGameAppWinPC::Init(settingsFile, overlayFile);
}

void CGameApp::Run() { CGameAppWinPC::Run(); }

void CGameApp::Release() {
  // The configuration goes after the game controller and before the engine services.
  CAppConfig::DestroyInstance();
  CGameAppWinPC::Release();
}

int CGameApp::Pause() { return CGameAppWinPC::Pause(); }

int CGameApp::UnPause(bool unfreeze) { return CGameAppWinPC::UnPause(unfreeze); }

int CGameApp::RenderCursor(float) {
  // The game controller chooses and draws the cursor once it exists.
  return 1;
}
