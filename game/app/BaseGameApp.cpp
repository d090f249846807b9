#include "app/BaseGameApp.h"

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/PathText.h"
#include "app/PendingServices.h"
#include "app/SettingsFile.h"
#include "core/AverageFPS.h"
#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "interface/LoadProgress.h"
#include "core/UseMemoryWinPC.h"
#include "particles/ParticleEmiterStateManager.h"
#include "core/BaseWindowSystem.h"
#include "platform/os/InputOs.h"
#include "render/BaseRenderSystem.h"
#include "render/DisplayModes.h"
#include "scene/ModelAnimationManager.h"
#include "scene/SkinnedAnimationManager.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\App\\Source\\BaseGameApp";
CBaseGameApp* g_currentApp = nullptr;
// The particles toggle of the developer keys.
bool g_particlesToggle = false;

const int kVkF2 = 0x71;
const int kVkF3 = 0x72;

#define APP_INFO(...) ZEL_LOG_INFO("", kSource, __VA_ARGS__)
#define APP_ERROR(...) ZEL_LOG_ERROR("", kSource, __VA_ARGS__)

zelcore::CBaseInputMouse* ExistingMouse() {
  return zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
}
zelcore::CBaseInputKeyboard* ExistingKeyboard() {
  return zelcore::GlobalKeyboardExists() ? zelcore::CGlobalKeyboardGetInstance() : nullptr;
}
zelgame::CGameSoundSystem* ExistingGameSound() {
  return zelgame::GlobalGameSoundSystemExists() ? zelgame::CGlobalGameSoundSystemGetInstance() : nullptr;
}
zelcore::CBaseRenderSystem* ExistingRender() {
  return zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance() : nullptr;
}

// "A:\..." names a full path the Windows way; a leading '/' does here.
bool IsAbsoluteName(const wchar_t* name) {
  if (!name) return false;
  if (name[0] == L'/') return true;
  for (const wchar_t* p = name; *p; ++p) {
    if (*p == L':') return true;
    if (*p == L'\\' || *p == L'/' || *p == L'.') return false;
  }
  return false;
}

}  // namespace

CBaseGameApp::CBaseGameApp() { zel::InitManagerUseMemory(); }

CBaseGameApp::~CBaseGameApp() {
  CBaseGameApp::Release();
  zel::CloseManagerUseMemory();
}

CBaseGameApp* CBaseGameApp::Current() { return g_currentApp; }
void CBaseGameApp::SetCurrent(CBaseGameApp* app) { g_currentApp = app; }

std::vector<std::wstring>& CBaseGameApp::LanguageNames() {
  static std::vector<std::wstring> names;
  return names;
}

int CBaseGameApp::InitLanguage() {
  if (gAppConfig && !gAppConfig->HasLanguage(gCurrentLanguage.c_str())) gCurrentLanguage = gAppConfig->GetDefaultLanguage();
  return 1;
}

int CBaseGameApp::Init(const wchar_t* settingsFile, const wchar_t* overlayFile) {
  APP_INFO(L"Init. Beg");
  APP_INFO(L"WakeScreen disabled");
  if (!gAppConfig) return 0;
  if (!gAppConfig->InitFileSystem(nullptr)) {
    APP_ERROR(L"Init FileSystem from ConfigApp.");
    return 0;
  }
  std::wstring settingsPath = settingsFile ? settingsFile : L"";
  if (!IsAbsoluteName(settingsFile)) {
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    settingsPath = JoinPath(fs ? fs->GetRootSavePath() : std::wstring(), settingsPath);
  }
  CSettingsFile::SetPath(settingsPath);
  if (!InitLanguage()) return 0;
  if (!gAppConfig->InitFileSystemForLanguage(gCurrentLanguage.c_str())) {
    APP_ERROR(L"Init FileSystem language from ConfigApp.");
    return 0;
  }
  LanguageNames().clear();
  const int32_t count = gAppConfig->GetLanguageCount();
  if (count > 0) {
    std::vector<wchar_t[260]> slots(static_cast<size_t>(count));
    gAppConfig->GetLanguageNames(slots.data(), count);
    for (auto& slot : slots) LanguageNames().push_back(slot);
  }
  if (!InitVideoParams() || !InitTextManager() || !InitWindow() || !InitInput() || !InitRender() || !InitSound() ||
      !InitVideo())
    return 0;
  LoadInfoLabel(overlayFile);
  LoadInfoCode(overlayFile);
  LoadInfoListBox(overlayFile);
  APP_INFO(L"Init. OK.");
  m_framesThisSecond = 0;
  m_secondsThisSecond = 0.0f;
  return 1;
}

// The overlay elements load from the overlay file in the developer overlay; until it is
// built, they stay null and every hook below does nothing.
int CBaseGameApp::LoadInfoLabel(const wchar_t*) { return 0; }
int CBaseGameApp::LoadInfoListBox(const wchar_t*) { return 0; }
int CBaseGameApp::LoadInfoCode(const wchar_t*) { return 0; }
void CBaseGameApp::UpdateInfoLabel() { m_labelText.clear(); }
void CBaseGameApp::UpdateDebugList(float) {}
void CBaseGameApp::UpdateCheats(float dt) {
  if (!IsCheatOn() || !gAppConfig || !gAppConfig->IsCheatOn()) return;
  UpdateInfoCode(dt);
  if (UpdateDebugKeys()) HideInfoCode();
  ExecuteCommand();
}
bool CBaseGameApp::ExecuteCommand() { return false; }
void CBaseGameApp::RenderInfoLabel() {}
void CBaseGameApp::ReInitInfoLabel() {}
void CBaseGameApp::RenderDebugList() {}
void CBaseGameApp::ReInitDebugList() {}
void CBaseGameApp::RenderInfoCode() {}
void CBaseGameApp::ReInitInfoCode() {}
void CBaseGameApp::UpdateInfoCode(float) {
  if (!m_codeBoxShown) CheckInfoCodeKey();
}
void CBaseGameApp::ShowInfoCode() {
  if (gAppConfig && gAppConfig->IsCheatOn() && !m_codeBoxShown && m_codeBox) m_codeBoxShown = true;
}
void CBaseGameApp::HideInfoCode() { m_codeBoxShown = false; }

bool CBaseGameApp::UpdateDebugKeys() {
  zelcore::CBaseInputKeyboard* k = ExistingKeyboard();
  if (!k) return false;
  bool wrote = false;
  const bool modifier = k->IsVKey(VK_F1, 2) || k->IsVKey(VK_F1, 1) || (k->IsVKey(192, 6) && k->IsVKey('1', 6));
  if (modifier && k->IsVKey('F', 1)) gCommandString = m_fpsShown ? L"fps off" : L"fps on", wrote = true;
  if (modifier && k->IsVKey('I', 1)) gCommandString = m_infoShown ? L"info off" : L"info on", wrote = true;
  if (modifier && k->IsVKey('V', 1)) gCommandString = L"debvb", wrote = true;
  if (modifier && k->IsVKey('A', 1)) {
    g_particlesToggle = !g_particlesToggle;
    gCommandString = g_particlesToggle ? L"part vl" : L"part norm";
    wrote = true;
  }
  if (k->IsVKey(kVkF2, 1) || (k->IsVKey(192, 6) && k->IsVKey('2', 1))) {
    SwitchToNextLanguage();
    m_languageShown = true;
  }
  if (k->IsVKey(kVkF3, 1) || (k->IsVKey(192, 6) && k->IsVKey('3', 1))) {
    gCommandString = L"rtrect";
    return true;
  }
  return wrote;
}

int CBaseGameApp::Update(float dt) {
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (!render || render->IsDeviceLost()) return 1;
  if (IsActive()) UpdateCheats(dt);
  if (!UpdateGame(dt)) return 0;
  UpdateDebugList(dt);
  return 1;
}

int CBaseGameApp::Render(float dt) {
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (!render) return 1;
  render->Clear();
  pending::ClearGlobalCountRenderParticles();
  const int begun = render->BeginRender();
  if (begun < 0) return 0;
  if (begun == 0) return 1;
  SetCameraTransforms();
  RenderGame(dt);
  render->SetGlobalZEnable(0, false);
  RenderInfoLabel();
  RenderInfoCode();
  RenderDebugList();
  RenderCursor(dt);
  render->EndRender();
  m_texturesLastFrame = render->GetCountBindTexturesForFrame();
  m_particlesLastFrame = pending::GetGlobalCountRenderParticles();
  if (m_logTexturesNextFrame) {
    render->AddLogInfoTexturesFrame();
    m_logTexturesNextFrame = false;
  }
  return 1;
}

void CBaseGameApp::ClearInputStates() {
  if (zelcore::CBaseInputMouse* m = ExistingMouse()) {
    m->ClearStateButtons(true);
    m->ClearZoom();
  }
  if (zelcore::CBaseInputKeyboard* k = ExistingKeyboard()) k->ClearStateVKeys(true);
}

void CBaseGameApp::FreezeMedia() {
  if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->Frozen();
  pending::VideoPlayerFrozen();
}

void CBaseGameApp::Activate() {
  if (m_exitRequested) return;
  const int32_t state = (m_windowActive && !m_minimized) ? 1 : 0;
  if (ExistingMouse() && ExistingKeyboard() && !m_starting) ClearInputStates();
  if (state == m_active) return;
  m_active = state;
  APP_INFO(L"Activate. Active = %i", m_windowActive);
  if (state) UnPause(true);
  else Pause();
}

int CBaseGameApp::Pause() {
  APP_INFO(L"CBaseGameApp::Pause");
  ClearInputStates();
  FreezeMedia();
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (render && render->GetFullScreen()) render->SetLostDevice();
  m_pauseTime = std::time(nullptr);
  return 1;
}

int CBaseGameApp::Suspending() {
  if (m_exitRequested) return 1;
  m_windowActive = 0;
  m_active = 0;
  APP_INFO(L"CBaseGameApp::Suspending");
  ClearInputStates();
  FreezeMedia();
  zelcore::CBaseRenderSystem* render = ExistingRender();
  if (render && render->GetFullScreen()) render->SetLostDevice();
  m_pauseTime = std::time(nullptr);
  return 1;
}

int CBaseGameApp::Frozen() {
  FreezeMedia();
  APP_INFO(L"Frozen. [OK]");
  return 1;
}

int CBaseGameApp::UnFrozen() {
  if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->UnFrozen();
  pending::VideoPlayerUnFrozen();
  APP_INFO(L"UnFrozen. [OK]");
  return 1;
}

int CBaseGameApp::UnPause(bool unfreeze) {
  APP_INFO(L"Beg UnPause");
  if (unfreeze) {
    if (zelgame::CGameSoundSystem* sound = ExistingGameSound()) sound->UnFrozen();
    pending::VideoPlayerUnFrozen();
    APP_INFO(L"UnPause. Frozen");
  }
  RequestDisplayCheck();
  if (zelcore::CBaseInputMouse* m = ExistingMouse()) {
    m->ClearStateButtons(true);
    m->ClearZoom();
    m->Update();
    m->PushAllClearState();
  }
  if (zelcore::CBaseInputKeyboard* k = ExistingKeyboard()) {
    k->ClearStateVKeys(true);
    k->Update();
    k->PushAllClearState();
  }
  SetResumeTime();
  return 1;
}

int CBaseGameApp::ReInit() {
  if (zelcore::CBaseRenderSystem* render = ExistingRender()) render->CalculateInterfaceKoef();
  ReInitInfoLabel();
  ReInitInfoCode();
  ReInitDebugList();
  if (gLoadProgress) gLoadProgress->Reposition();
  return 1;
}

bool CBaseGameApp::ReInitChangeFov() {
  const bool changed = UpdateViewOffsets(false);
  ReInitInfoLabel();
  ReInitInfoCode();
  if (gLoadProgress) gLoadProgress->Reposition();
  return changed;
}

void CBaseGameApp::Release() {
  DeleteGlobalObjects();
  // The overlay elements are never made until the developer overlay exists.
  m_infoLabel = nullptr;
  m_codeBox = nullptr;
  if (gLoadProgress) {
    delete gLoadProgress;
    gLoadProgress = nullptr;
    APP_INFO(L"LoadProgress Release OK.");
  }
  DeleteObjectTypes();
  if (zelcore::GlobalKeyboardExists()) zelcore::GlobalKeyboardDestroy();
  if (zelcore::GlobalMouseExists()) zelcore::GlobalMouseDestroy();
  if (zelcore::CBaseRenderSystem* render = ExistingRender()) {
    render->AddLogInfoForBuffers();
    // The adapter's ReleaseMode frees a list exactly so.
    delete gDisplayModes;
    gDisplayModes = nullptr;
  }
  if (zelgame::GlobalModelAnimationManagerExists()) {
    zelgame::GlobalModelAnimationManagerDestroy();
    APP_INFO(L"ModelAnimationManager Release OK.");
  }
  if (zelgame::GlobalSkinnedAnimationManagerExists()) {
    zelgame::GlobalSkinnedAnimationManagerDestroy();
    APP_INFO(L"SkinnedAnimationManager Release OK.");
  }
  if (GlobalParticleEmiterStateManagerDestroy()) APP_INFO(L"CGlobalParticleEmiterStateManager Release OK.");
  if (zelgame::GlobalScriptSystemExists()) {
    zelgame::GlobalScriptSystemDestroy();
    APP_INFO(L"CGlobalScriptSystem Release OK.");
  }
  if (zelcore::GlobalRenderSystemExists()) {
    zelcore::GlobalRenderSystemDestroy();
    APP_INFO(L"RenderSys Release OK.");
  }
  if (zelgame::GlobalGameSoundSystemExists() || zelsound::GlobalSoundSystemExists()) {
    zelgame::GlobalGameSoundSystemDestroy();
    zelsound::GlobalSoundSystemDestroy();
    APP_INFO(L"SoundSys Release OK.");
  }
  if (zelcore::GlobalWindowSystemExists()) {
    zelcore::GlobalWindowSystemDestroy();
    APP_INFO(L"WindowSys Release OK.");
  }
  if (pending::TextManagerDestroy()) APP_INFO(L"TextManager Release OK.");
  if (zelfile::GlobalFileSystemExists()) {
    zelfile::GlobalFileSystemDestroy();
    APP_INFO(L"FileSystem Release OK.");
  }
  if (zelcore::GlobalDevicePerformanceExists()) zelcore::GlobalDevicePerformanceDestroy();
  if (zelcore::GlobalAverageFPSExists()) zelcore::GlobalAverageFPSDestroy();
}
