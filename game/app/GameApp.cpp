/*
 * Joins the game controller to the Windows application layer. The constructor fills the host
 * tables through which the game and the options window read the application's globals, then
 * creates the controller. Most overrides run the base class step first and pass on to the game
 * only if it succeeded, while Release goes the other way and takes the game down before the
 * engine. m_game may be null, after Release for example, so the methods test it before use.
 */
#include "app/GameApp.h"

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "app/PendingServices.h"
#include "core/DebugLog.h"
#include "gui/MouseCursor.h"
#include "interface/LoadProgress.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "scenes/SceneManager.h"
#include "windows/GamePanel.h"
#include "windows/OptionsMenu.h"

namespace {
CGameApp* g_app = nullptr;
const wchar_t* const kSource = L"..\\Source\\MainFiles\\WinPC\\GameApp";

// The vertex-buffer pools the game's drawing needs: kind, vertex format, size in bytes.
const unsigned kVertexPools[][3] = {
    {0, 0x12, 1300000}, {0, 0x102, 2500000}, {2, 0x102, 1700000}, {0, 0x142, 1000}, {2, 0x142, 96},
    {0, 0x100, 430000}, {2, 0x100, 96},      {2, 0x42, 128},      {2, 0x40, 550000},
};

// What the game controller takes from the application.
bool CheatOn() { return gAppConfig && gAppConfig->IsCheatOn(); }
const std::wstring* CommandString() { return &gCommandString; }
zelgame::CCamera* Camera() { return gCamera; }
zelgame::CMouseCursor* CurrentCursor() { return gCurrentCursor; }
zelgame::CFabrikObject<zelgame::CBaseObject>* ObjectTypes() { return gObjectTypes; }
CBaseLoadProgress* LoadProgress() { return gLoadProgress; }
void SetVideoVolume(int group, float volume) { pending::VideoPlayerSetVolume(group, volume); }
bool ReInitRenderRequested() {
  bool changed = false;
  // `changed` is required by the call but not used here: the re-initialisation runs either way.
  InitRenderParams(gRequestedParams, changed);
  CGameAppWinPC* app = CGameAppWinPC::Current();
  // Asks for a new window and device, with a return to the current parameters if the device fails.
  // The last 0 means that the video settings are not written by this call.
  return app && app->ReInitRender(&gRequestedParams, 1, 1, 1, 0) != 0;
}

// The table holds functions, not values, so the game sees the globals as they are at each call,
// including ones created or replaced later.
void HandGameTheApplication() {
  SGameHost& host = CGame::Host();
  host.cheatOn = CheatOn;
  host.commandString = CommandString;
  host.camera = Camera;
  host.cursor = CurrentCursor;
  host.objectTypes = ObjectTypes;
  host.reInitRender = ReInitRenderRequested;
  host.initDefaultCamera = InitDefaultCamera;
  host.loadProgress = LoadProgress;
  host.setVideoVolume = SetVideoVolume;
}

// What the options window reads of the display and the languages.
void HandOptionsTheDisplay() {
  Interface::SOptionsHost& host = Interface::COptionsMenu::Host();
  host.displayModes = []() -> const zelcore::SDisplayModes* { return gDisplayModes; };
  host.screenOrientation = GetScreenOrientationValue;
  host.currentParams = []() { return &gInitParams; };
  // Hands out the address of the global itself, so the options window and ReInitRenderRequested
  // work on the same requested parameters.
  host.pendingParams = []() { return &gRequestedParams; };
  host.bestDesktopMode = []() { return Interface::SOptionsHost::SSize{gBestFullScreenMode.Width, gBestFullScreenMode.Height}; };
  host.bestWindowedMode = []() { return Interface::SOptionsHost::SSize{gBestWindowedMode.Width, gBestWindowedMode.Height}; };
  host.languages = []() {
    std::vector<std::wstring> codes;
    // Gives the first member of each language entry, and an empty list while there is no
    // configuration.
    if (gAppConfig)
      for (const auto& language : gAppConfig->GetLanguages()) codes.push_back(language.first);
    return codes;
  };
  host.currentLanguage = []() { return gCurrentLanguage; };
  host.setSetting = [](const wchar_t* section, const wchar_t* key, int value) { CSettingsFile().SetInt(section, key, value); };
}

// A back model of the given file at (0, 490, 0); null when it cannot be loaded.
template <class Load>
zelgame::CStaticObject3D* LoadBackModel(Load load) {
  zelgame::CStaticObject3D* model = new zelgame::CStaticObject3D();
  // LoadModel reports failure as 0 here, the reverse of an HRESULT.
  if (load(*model) == 0) {
    delete model;
    return nullptr;
  }
  model->SetPosition3D(zelmath::Vec3<float>(0.0f, 490.0f, 0.0f));
  return model;
}

// Where the logo images lie.
const wchar_t* const kLogoFolder = L"DataUnpack/Logo";

// The configuration's logo values in `logo`, or null without a configuration.
const SLogoSettings* LogoConfig(SLogoSettings& logo) {
  // The result points into the caller's `logo`, so that variable must live as long as the pointer
  // is used.
  if (!gAppConfig) return nullptr;
  logo.timePlus = gAppConfig->GetLogoTimePlus();
  logo.timeVisible = gAppConfig->GetLogoTimeVisible();
  logo.timeMinus = gAppConfig->GetLogoTimeMinus();
  logo.skip = gAppConfig->GetLogoSkip();
  return &logo;
}

}  // namespace

CGameApp* CGameApp::GetInstance() {
  // g_app is set only when the constructor has returned, so nothing that the constructor runs may
  // call GetInstance: it would start a second object.
  if (!g_app) g_app = new CGameApp();
  if (!CBaseGameApp::Current()) CBaseGameApp::SetCurrent(g_app);
  if (!CGameAppWinPC::Current()) CGameAppWinPC::SetCurrent(g_app);
  return g_app;
}

void CGameApp::DestroyInstance() {
  // The pointers are cleared after the delete, so code that runs during Release can still reach
  // the application. A later GetInstance makes a new object.
  delete g_app;
  g_app = nullptr;
  CBaseGameApp::SetCurrent(nullptr);
  CGameAppWinPC::SetCurrent(nullptr);
}

CGameApp::CGameApp() {
  // The tables are filled before the controller is created, so they are ready for anything it
  // asks.
  HandGameTheApplication();
  HandOptionsTheDisplay();
  m_game = new CGame();
  ZEL_LOG_INFO("", kSource, L"New Game Ok.");
}

// If Release has already run, m_game is null and the game part is skipped; the base class release
// is called again.
CGameApp::~CGameApp() { CGameApp::Release(); }

int CGameApp::Init(const wchar_t* settingsFile, const wchar_t* overlayFile) {
  const int result = CGameAppWinPC::Init(settingsFile, overlayFile);
  if (!result) return 0;
  // Release deletes the controller, so a second Init on the same object needs a new one.
  if (!m_game) m_game = new CGame();
  if (!m_game->Init()) {
    ZEL_LOG_ERROR("", kSource, L"Init game.");
    return 0;
  }
  ZEL_LOG_INFO("", kSource, L"Game init [OK].");
  return result;
}

void CGameApp::AddVertexPools() {
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    for (const auto& pool : kVertexPools) render->AddInfoVertexBuffer(pool[0], pool[1], pool[2]);
  }
}

void CGameApp::ShowFirstPicture() {
  SLogoSettings logo;
  if (gLoadProgress) gLoadProgress->ShowFirstLogo(nullptr, kLogoFolder, LogoConfig(logo));
}

int CGameApp::InitRender() {
  if (!CGameAppWinPC::InitRender()) return 0;
  AddVertexPools();
  // InitRender can find models from an earlier run, so the old ones are deleted first. A back
  // model that fails to load stays null and is only logged, because RenderGame tests the pointers;
  // failed cursors or load progress make the whole step fail.
  delete gWideScreenBack;
  gWideScreenBack = LoadBackModel([](zelgame::CStaticObject3D& m) { return m.LoadModel(L"obrezka_screen.zelm", 0, 0x1000D); });
  if (!gWideScreenBack) ZEL_LOG_ERROR("", kSource, L"Load Wide Back model.");
  delete gPauseBack;
  gPauseBack = LoadBackModel([](zelgame::CStaticObject3D& m) { return m.LoadModel(L"Pause.ZELM", L"Pause_def", zelgame::MODEL_LOAD_PLACED); });
  if (!LoadCursors(L"Data\\Cursors\\Cursors.xml")) {
    ZEL_LOG_ERROR("", kSource, L"init mouse cursor.");
    return 0;
  }
  SLogoSettings logo;
  if (gLoadProgress && gLoadProgress->Start(nullptr, kLogoFolder, LogoConfig(logo))) {
    ZEL_LOG_INFO("", kSource, L"Init Load Progress. OK.");
    gLoadProgress->Step(false);
    return 1;
  }
  ZEL_LOG_ERROR("", kSource, L"Init load progress");
  return 0;
}

void CGameApp::Run() {
  m_frameTimer.ZeroTimer();
  if (m_game) {
    // A failed start returns without entering the main loop. Without a controller the loop still
    // runs.
    if (!m_game->StartGame()) {
      ZEL_LOG_ERROR("", kSource, L"Start game.");
      return;
    }
    ZEL_LOG_INFO("", kSource, L"Start game. Ok!");
  }
  CGameAppWinPC::Run();
}

int CGameApp::UpdateGame(float dt) {
  if (!m_game) return 1;
  // The cursor is reset before the update and updated after it, so what the game chose during this
  // frame is what UpdateCursor works with. A failed update skips that last step.
  m_game->ResetCursor();
  if (!m_game->Update(dt)) {
    // The player's quit ends the loop as a success; only a real failure is an error.
    if (m_game->IsNormalQuit()) {
      ZEL_LOG_INFO("", kSource, L"Quit game.");
    } else {
      ZEL_LOG_ERROR("", kSource, L"Update game.");
    }
    // Quit and failure both return 0 to the caller; only the log line differs.
    return 0;
  }
  m_game->UpdateCursor(dt);
  return 1;
}

int CGameApp::RenderGame(float) {
  if (m_game && !m_game->Render()) {
    ZEL_LOG_ERROR("", kSource, L"Render game.");
    return 0;
  }
  if (gWideScreenBack) gWideScreenBack->Render();
  if (gCurrentCursor) gCurrentCursor->RenderHint();
  // IsActive is the override below, so the pause picture does not appear while a scene keeps
  // running in a window. It comes last in the drawing order, after the cursor hint.
  if (!IsActive() && gPauseBack) gPauseBack->Render();
  return 1;
}

int CGameApp::RenderCursor(float) {
  // Does no drawing of its own: the controller refreshes the mouse cursor at this point of the
  // frame.
  if (m_game) m_game->UpdateMouseCursor();
  return 1;
}

bool CGameApp::KeepsRunningWindowed() {
  const CSceneManager* scenes = CSceneManager::Instance();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Holds only in a window: in full screen, losing activity pauses the game whatever the scene
  // asks for. Without a scene manager or a render system the answer is false.
  return scenes && scenes->IsKeepRunning() && render && render->GetFullScreen() == 0;
}

int CGameApp::IsActive() {
  if (KeepsRunningWindowed()) return 1;
  return CGameAppWinPC::IsActive();
}

int CGameApp::Pause() {
  // A scene that keeps running gets no OnPause, but the base class pause still follows.
  if (!KeepsRunningWindowed() && m_game) m_game->OnPause();
  return CGameAppWinPC::Pause();
}

int CGameApp::UnPause(bool unfreeze) {
  // A set application flag 0 overrides the caller and resumes without unfreezing.
  const bool flag = QueryAppFlag(0) ? false : unfreeze;
  // Called even when Pause left out OnPause, so the controller must accept it without a matching
  // pause.
  if (m_game) m_game->OnUnPause();
  return CGameAppWinPC::UnPause(flag);
}

int CGameApp::ReInit() {
  const int result = CGameAppWinPC::ReInit();
  // The game is touched only when the base class succeeded, since its resources depend on the
  // device being ready.
  if (result && m_game && !m_game->ReInit()) {
    ZEL_LOG_ERROR("", kSource, L"CGameApp::ReInit. ReInit Game!!!");
    return 0;
  }
  return result;
}

bool CGameApp::ReInitChangeFov() {
  const bool result = CGameAppWinPC::ReInitChangeFov();
  if (result && m_game && !m_game->ReInitChangeFov()) return false;
  return result;
}

int CGameApp::ReLoadTexts() {
  CGameAppWinPC::ReLoadTexts();
  if (m_game) m_game->ReLoadTexts();
  return 1;
}

// Returns 0 only when the controller refuses to close; without a controller closing is allowed.
int CGameApp::OnClose() { return m_game && !m_game->OnClose() ? 0 : 1; }

bool CGameApp::AllowAppAction() {
  const bool base = CGameAppWinPC::AllowAppAction();
  if (!m_game) return base;
  return base && m_game->AllowAppAction(0);
}

int CGameApp::LoadInfoLabel(const wchar_t* file) {
  const int result = CGameAppWinPC::LoadInfoLabel(file);
  // Set after the base class load, so the frame counter starts hidden whatever that load did.
  m_fpsShown = false;
  return result;
}

void CGameApp::UpdateInfoLabel() {
  CGameAppWinPC::UpdateInfoLabel();
  if (!m_infoShown) return;
  const CSceneManager* scenes = CSceneManager::Instance();
  int32_t island = scenes ? scenes->GetCurrentId() : 0;
  // Numbers above 100 are brought back to the plain island number: 103 becomes 3, while 100 stays.
  if (island > 100) island -= 100;
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  wchar_t text[200];
  // Compl is the win probability turned round: 35 prints as 65. Without the islands manager the
  // probability counts as 0 and 100 is printed. The text is appended to what the base class has
  // just built.
  std::swprintf(text, 200, L"\n\nZadezuvedLevel %i\nCompl %i,id %i\nPoints to 3 star %i\n",
                islands ? islands->GetCurrentLevelId(island) : 0,
                100 - (islands ? islands->GetCurrentDeckWinProbability(island) : 0),
                islands ? islands->GetCurrentDeckIndex(island) : 0, panel ? panel->GetPointsForThreeStars() : 0);
  m_labelText += text;
}

void CGameApp::Release() {
  if (m_game) {
    ZEL_LOG_INFO("", kSource, L"Game Release Beg.");
    // A failed release is only logged; the controller is deleted all the same, and the null
    // pointer keeps a second Release from touching it.
    if (!m_game->Release()) ZEL_LOG_ERROR("", kSource, L"Delete game.");
    ZEL_LOG_INFO("", kSource, L"Game Release OK.");
    delete m_game;
    m_game = nullptr;
  }
  ZEL_LOG_INFO("", kSource, L"Game Release OK.");
  // The configuration goes after the game controller and before the engine services.
  CAppConfig::DestroyInstance();
  // The base class goes last because the controller's release may still use the engine.
  CGameAppWinPC::Release();
}
