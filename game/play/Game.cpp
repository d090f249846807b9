/*
 * Moves the game through its states and calls the other systems in a fixed order. Init and
 * StartGame register types, load data and open the first windows, stepping the loading screen in
 * between. Update then chooses by gCurrentGameState what runs, windows ahead of scenes, so that a
 * window that takes the mouse leaves the scenes without a cursor. State changes are normally
 * written to gRequestedGameState and applied by Render after drawing; leaving the loading state is
 * done directly in Update. The application's services come through the Host hooks, which are
 * tested for null before use.
 */
#include "play/Game.h"

#include <cwctype>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/UseMemoryWinPC.h"
#include "core/WideFormat.h"
#include "effects/ObjectTypes.h"
#include "gui/MouseCursor.h"
#include "interface/BaseLoadProgress.h"
#include "interface/ViewOffsets.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "progress/BalanceManager.h"
#include "play/GameWindowCalls.h"
#include "progress/IslandsInfoManager.h"
#include "table/ModelCache.h"
#include "progress/PlayerManager.h"
#include "table/TableServices.h"
#include "render/BaseRenderSystem.h"
#include "scene/Camera.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"

using gamecalls::EGameWindow;

// Code that wants another state writes the requested number; the current one follows at the end of
// Render, so both passes of a frame normally see the same state. The saved number is the state
// ReInitRender returns to when the device comes back.
int32_t gRequestedGameState = kGameStateLoading;
int32_t gCurrentGameState = kGameStateLoading;
int32_t gSavedGameState = 0;
// Factor on the frame time in Update: 1 is normal speed, and 0 gives every frame a length of zero.
float gGameSpeed = 1.0f;

namespace {

const wchar_t* const kSource = L"..\\Source\\Game";
// Sounds loaded since the loading screen was last stepped; see OnSoundLoaded.
int32_t gSoundCounter = 0;

// Windows and their names in the logs of ReInit (in its order).
struct SNamedWindow {
  EGameWindow window;
  const wchar_t* name;
};
const SNamedWindow kReInitOrder[] = {
    {gamecalls::kMapPanel, L"MapPanel ReInit"},
    {gamecalls::kCentralMapPanel, L"CCentralMapPanel ReInit"},
    {gamecalls::kGamePanel, L"GamePanel ReInit"},
    {gamecalls::kStoryPanel, L"CStoryPanel ReInit"},
    {gamecalls::kStartLevelWindow, L"StartLevelWindow  ReInit"},
    {gamecalls::kFinishLevelWindow, L"CFinishLevelWindow  ReInit"},
    {gamecalls::kOptionsMenu, L"COptionsMenu  ReInit"},
    {gamecalls::kMsgWindow, L"CMsgWindow  ReInit"},
    {gamecalls::kTutorialWindow, L"CTutorialWindow  ReInit"},
    {gamecalls::kUserMenuWindow, L"CUserMenuWindow  ReInit"},
    {gamecalls::kNewPlayerWindow, L"CNewPlayerWindow  ReInit"},
    {gamecalls::kCraftWindow, L"CCraftWindow  ReInit"},
    {gamecalls::kFoundItemWindow, L"CFoundItemWindow  ReInit"},
    {gamecalls::kTutorial, L"CTutorial  ReInit"},
    {gamecalls::kCraftIco, L"CraftIco  ReInit"},
    {gamecalls::kAfterLoadProgress, L"CAfterLoadProgress  ReInit"},
    {gamecalls::kToolTipsWindow, L"CToolTipsWindow  ReInit"},
    {gamecalls::kLevelFinishMenu, L"CLevelFinishMenu  ReInit"},
    {gamecalls::kShopWindow, L"CShopWindow  ReInit"},
    {gamecalls::kCreditsWindow, L"CCreditsWindow  ReInit"},
};
// The tutorial is left out here because ReInitChangeFov handles it separately, after the scenes
// and the current table. The craft icon has no entry either.
const SNamedWindow kReInitChangeFovOrder[] = {
    {gamecalls::kMapPanel, L"MapPanel"},
    {gamecalls::kCentralMapPanel, L"CCentralMapPanel"},
    {gamecalls::kGamePanel, L"GamePanel"},
    {gamecalls::kStoryPanel, L"CStoryPanel"},
    {gamecalls::kStartLevelWindow, L"CStartLevelWindow"},
    {gamecalls::kFinishLevelWindow, L"CFinishLevelWindow"},
    {gamecalls::kOptionsMenu, L"COptionsMenu"},
    {gamecalls::kMsgWindow, L"CMsgWindow"},
    {gamecalls::kTutorialWindow, L"CTutorialWindow"},
    {gamecalls::kUserMenuWindow, L"CUserMenuWindow"},
    {gamecalls::kNewPlayerWindow, L"CNewPlayerWindow"},
    {gamecalls::kCraftWindow, L"CCraftWindow"},
    {gamecalls::kFoundItemWindow, L"CFoundItemWindow"},
    {gamecalls::kAfterLoadProgress, L"CAfterLoadProgress"},
    {gamecalls::kToolTipsWindow, L"CToolTipsWindow"},
    {gamecalls::kLevelFinishMenu, L"CLevelFinishMenu"},
    {gamecalls::kShopWindow, L"CShopWindow"},
    {gamecalls::kCreditsWindow, L"CCreditsWindow"},
};
// ReLoadTexts and Release share one order.
const EGameWindow kReleaseOrder[] = {
    gamecalls::kMapPanel,          gamecalls::kCentralMapPanel, gamecalls::kGamePanel,
    gamecalls::kStoryPanel,        gamecalls::kStartLevelWindow, gamecalls::kFinishLevelWindow,
    gamecalls::kOptionsMenu,       gamecalls::kMsgWindow,        gamecalls::kTutorialWindow,
    gamecalls::kUserMenuWindow,    gamecalls::kNewPlayerWindow,  gamecalls::kCraftWindow,
    gamecalls::kFoundItemWindow,   gamecalls::kAfterLoadProgress, gamecalls::kToolTipsWindow,
    gamecalls::kLevelFinishMenu,   gamecalls::kTutorial,         gamecalls::kCraftIco,
    gamecalls::kShopWindow,        gamecalls::kCreditsWindow,
};
// The windows StartGame opens, bottom first.
const EGameWindow kStartWindows[] = {gamecalls::kMapPanel, gamecalls::kCentralMapPanel, gamecalls::kGamePanel,
                                     gamecalls::kStoryPanel, gamecalls::kAfterLoadProgress};

// The states in which the scene manager runs together with the window stack; Update and Render
// both branch on this, so a new scene state has to be added here to be updated and drawn.
bool IsSceneState(int32_t state) {
  return state == kGameStateLevel || state == kGameStateSceneSpare || state == kGameStateMaps ||
         state == kGameStateStory;
}

// The hook is asked on each call and no pointer is kept, so callers must be ready for null, either
// from a missing hook or from the hook itself.
zelgame::CMouseCursor* Cursor() {
  auto cursor = CGame::Host().cursor;
  return cursor ? cursor() : nullptr;
}

void StepLoading() {
  if (gamecalls::LoadProgressExists()) gamecalls::LoadProgressStep(false);
}

void SetAutoPlay(bool on) {
  if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->SetKeepRunning(on);
}

}  // namespace

SGameHost& CGame::Host() {
  static SGameHost host;
  return host;
}

CGame::CGame() = default;

void CGame::LogMemory(const wchar_t* comment) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const double megabyte = 1048576.0;
  wchar_t figures[128];
  // The size passed is in characters (128), not bytes. Dividing by a double keeps the fractions,
  // so 1572864 bytes print as 1.50; without a render system the texture figure is 0.
  zel::FormatW(figures, sizeof figures / sizeof figures[0], L"full %.2f, free %.2f, texture %.2f  ",
               zel::GetUseMemory() / megabyte, zel::GetFreeMemory() / megabyte,
               (render ? render->GetUseTextureMemory() : 0u) / megabyte);
  ZEL_LOG_INFO("", kSource, L"MEMORY DEBUG :    %ls  COMMENT :   %ls\n", figures, comment);
}

// Run from Init and again at the start of every Render, so a camera that moved since the last
// frame is drawn from its new place. Without a render system or a camera the old transforms stay.
void CGame::SetCameraTransforms() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  auto cameraHook = Host().camera;
  zelgame::CCamera* camera = cameraHook ? cameraHook() : nullptr;
  if (!render || !camera) return;
  render->SetTransform(2, camera->GetViewMatrix());
  render->SetTransform(3, camera->GetProjectionMatrix(1));
}

bool CGame::Init() {
  LogMemory(L"CGame::Init");
  auto types = Host().objectTypes;
  if (CSceneObjectTypes* registry = types ? types() : nullptr) RegisterSceneObjectTypes(registry);
  SetCameraTransforms();
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    const zelmath::Mat4<float> identity;
    render->SetTransform(256, &identity);
  }
  StepLoading();
  // Setting both numbers together leaves ApplyRequestedState nothing to do, so the loading state
  // holds until Update sees the loading screen end.
  gRequestedGameState = gCurrentGameState = kGameStateLoading;
  ZEL_LOG_INFO("", kSource, L"Game->Init");
  return true;
}

// Sounds, particle emitters and interface are the steps that can fail the start; each logs its
// error and returns false at once, leaving the later steps undone. Managers that are missing are
// passed over, and the start goes on without them.
bool CGame::StartGame() {
  CBalanceManager* balance = CBalanceManager::GetInstance();
  if (balance) {
    balance->Load();
    // The table takes its numbers of the balance data.
    STableServices& table = TableServices();
    // These numbers are copied once, after Load, so a later change to the balance data does not
    // reach the table by itself.
    table.pointsPerCard = balance->value11;
    table.stockCardPoints = balance->value13;
    table.comboShare = balance->value14;
  }
  // The table reaches the panels, the tutorial and the scene manager through these function
  // pointers. They are set outside the balance check, so they are in place even when there is no
  // balance manager.
  TableServices().setAutoPlay = SetAutoPlay;
  TableServices().resetScales = gamecalls::ResetPanelScales;
  TableServices().setPoints = gamecalls::PanelSetPoints;
  TableServices().lockBonusButtons = gamecalls::PanelLockBonusButtons;
  TableServices().refreshPanel = gamecalls::PanelRefresh;
  TableServices().reanchorTableWindows = gamecalls::ReanchorTableWindows;
  TableServices().enablePanelButtons = gamecalls::PanelEnableButtons;
  TableServices().tutorialStep = gamecalls::TutorialStep;
  TableServices().tutorialAwaitedStep = gamecalls::TutorialAwaitedStep;
  TableServices().tutorialNextStep = gamecalls::TutorialNextStep;
  TableServices().showCardHint = gamecalls::TutorialShowCardHint;
  TableServices().hintOnScreen = gamecalls::TutorialOnScreen;
  TableServices().enableMapPanelButtons = gamecalls::MapPanelEnableButtons;
  TableServices().disableMapPanelButtons = gamecalls::MapPanelDisableButtons;
  TableServices().addCombo = gamecalls::PanelAddCombo;
  TableServices().resetCombo = gamecalls::PanelResetCombo;
  TableServices().comboFill = gamecalls::PanelComboFill;
  TableServices().comboCounterPosition = gamecalls::PanelComboCounterPosition;
  // The table's fit takes the application's vertical view offset off its places.
  TableServices().screenOffsetY = [] { return gViewOffsetY; };
  StepLoading();
  // The players are read early because the end of this method takes the user menu and the volumes
  // from them.
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->LoadPlayers();
  LogMemory(L"StartGame");
  if (zelgame::CMouseCursor* cursor = Cursor()) cursor->SetVisible(1);
  LogMemory(L"StartGame psClick");
  LogMemory(L"StartGame 2");
  if (!LoadSounds()) {
    ZEL_LOG_ERROR("", kSource, L"Load sound !!!");
    return false;
  }
  LogMemory(L"StartGame: LoadSound");
  StepLoading();
  if (!LoadParticleEmitters()) {
    ZEL_LOG_ERROR("", kSource, L"Load particles info");
    return false;
  }
  LogMemory(L"StartGame: LoadParticleInfo");
  StepLoading();
  if (CModelCache* models = CModelCache::GetInstance()) models->PreloadCardResources();
  StepLoading();
  ZEL_LOG_INFO("", kSource, L"Player Created and loaded");
  StepLoading();
  if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->LoadScenes(1);
  StepLoading();
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) islands->Load();
  StepLoading();
  if (!LoadInterface()) {
    ZEL_LOG_ERROR("", kSource, L"Load interface !!!");
    return false;
  }
  StepLoading();
  // 0 is the start screen, so a render re-initialisation goes back there unless another state has
  // been saved by then.
  gSavedGameState = 0;
  if (gamecalls::LoadProgressExists()) gamecalls::LoadProgressFinish();
  if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->InitScenesFromProgress();
  for (EGameWindow window : kStartWindows) gamecalls::PushTop(window);
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (players) players->FillUserMenu();
  // The pointer is null only when there is no player manager; in that case the volumes are left as
  // they are.
  const CPlayer* player = players ? &players->GetCurrentPlayer() : nullptr;
  if (player) {
    const float volumes[3] = {player->soundVolume, player->musicVolume, player->ambienceVolume};
    if (zelgame::GlobalGameSoundSystemExists()) {
      zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance();
      // The group number is also the index into volumes: 0 is sound, 1 music and 2 ambience, set
      // here in the order sound, ambience, music. Reordering the array would send a volume to the
      // wrong group.
      for (int group : {0, 2, 1}) sounds->SetVolume(group, volumes[group]);
    }
    if (auto video = Host().setVideoVolume) {
      for (int group : {0, 2, 1}) video(group, volumes[group]);
    }
  }
  return true;
}

// Here a missing sound system is a failure, just like a Load that answers 0. OnSoundLoaded goes
// along as the callback that keeps the loading screen moving during the load.
bool CGame::LoadSounds() {
  zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance();
  if (!sounds || sounds->Load(L"DataUnpack\\Sounds\\Sounds.xml", &CGame::OnSoundLoaded) == 0) {
    ZEL_LOG_ERROR("", kSource, L"Load games sound.");
    return false;
  }
  return true;
}

// Steps the loading screen once per hundred sounds rather than for each. The test comes before the
// increment, so the first 100 calls only count; call 101 steps, resets to 0 and leaves the counter
// at 1, and the next steps come at calls 201 and 301. The counter is reset even when there is no
// loading screen.
void CGame::OnSoundLoaded() {
  if (gSoundCounter >= 100) {
    if (gamecalls::LoadProgressExists()) {
      gamecalls::LoadProgressStep(false);
      gamecalls::LoadProgressRequestNotice();
    }
    gSoundCounter = 0;
  }
  ++gSoundCounter;
}

// Only a Load that answers 0 fails; unlike in LoadSounds, a missing manager counts as success.
bool CGame::LoadParticleEmitters() {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  if (states && states->Load(L"Data\\Particles\\Emiters.xml") == 0) {
    ZEL_LOG_ERROR("", kSource, L"Load particle emiter info from file");
    return false;
  }
  return true;
}

// Loads the windows by running through the enum values from 0 to kGameWindowCount - 1, so those
// values must stay without gaps. The first negative answer ends the load. A loading screen step
// that answers false ends it too, whereas StepLoading ignores that answer.
bool CGame::LoadInterface() {
  LogMemory(L"LoadInterface ---------------------------------------------------");
  for (int i = 0; i < gamecalls::kGameWindowCount; ++i) {
    const EGameWindow window = static_cast<EGameWindow>(i);
    if (gamecalls::LoadWindow(window, 9) < 0) {
      ZEL_LOG_ERROR("", kSource, L"Initialize interface. %ls", gamecalls::FormFile(window));
      return false;
    }
    if (gamecalls::LoadProgressExists() && !gamecalls::LoadProgressStep(false)) {
      ZEL_LOG_ERROR("", kSource, L"Load Progress render");
      return false;
    }
  }
  LogMemory(L"LoadInterface End---------------------------------------------------");
  return true;
}

bool CGame::Update(float dt) {
  // Scaling comes before the debug commands are read, so a speed changed in this frame first
  // counts in the next. At speed 1.3 a frame of 0.020 s is passed on as 0.026 s.
  dt *= gGameSpeed;
  ProcessDebugCommands();
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->Update(dt);
  // The branches below work on this copy, so a window or scene that changes the state during its
  // update does not send the same frame into a second branch. The return at the end reads the
  // global again.
  const int32_t state = gCurrentGameState;
  if (state == kGameStateLoading) {
    // Both numbers are written, so the start screen is current before this frame's Render, and a
    // state requested during loading is overwritten.
    if (gamecalls::LoadProgressGetState() != CBaseLoadProgress::LOAD_RUNNING) gRequestedGameState = gCurrentGameState = kGameStateStartScreen;
    return true;
  }
  if (state == kGameStateStartScreen) {
    gamecalls::StackUpdate(kGameStateStartScreen, dt, Cursor());
  } else if (IsSceneState(state)) {
    // An answer of 3 means a window took the mouse; the scenes are still updated, but with no
    // cursor, so one click does not act on both.
    const int32_t taken = gamecalls::StackUpdate(state, dt, Cursor());
    if (CSceneManager* scenes = CSceneManager::Instance()) scenes->Update(dt, taken == 3 ? nullptr : Cursor());
  } else if (state == kGameStateQuit) {
    return false;
  } else if (state == kGameStateReInitRender) {
    // A full re-initialisation goes like this: a request of 19 becomes 11 at the end of a Render,
    // the next Update arrives here, and the Render after it moves on to the state requested by
    // ReInitRender.
    ReInitRender();
  }
  return gCurrentGameState != kGameStateQuit;
}

bool CGame::IsNormalQuit() const { return gCurrentGameState == kGameStateQuit && !m_quitOnFailure; }

void CGame::ReInitRender() {
  ZEL_LOG_INFO("", kSource, L"Game ReInit Beg.");
  auto reInit = Host().reInitRender;
  // A missing hook counts as a failed re-initialisation and leads to the quit state.
  const bool ok = reInit && reInit();
  gRequestedGameState = ok ? gSavedGameState : kGameStateQuit;
  // Lets IsNormalQuit tell this quit from one the player asked for, since both end in the same
  // state number.
  if (!ok) m_quitOnFailure = true;
  ZEL_LOG_INFO("", kSource, L"Game ReInit Ok!.");
}

// Changes the speed by keys, in developer mode, or by the text command. Neither way depends on dt,
// so the speed can be raised again after it has reached 0.
void CGame::ProcessDebugCommands() {
  auto cheat = Host().cheatOn;
  if (cheat && cheat()) {
    if (zelcore::CBaseInputKeyboard* keys = zelcore::CGlobalKeyboardGetInstance()) {
      const bool f1 = keys->IsVKey(0x70, 2);
      if (f1 && keys->IsVKey(0x21, 1)) gGameSpeed += 0.3f;
      if (f1 && keys->IsVKey(0x22, 1)) {
        gGameSpeed -= 0.3f;
        // Stops at 0 because a negative factor would hand negative times to everything updated:
        // 0.2 - 0.3 becomes 0, not -0.1.
        if (gGameSpeed < 0.0f) gGameSpeed = 0.0f;
      }
      if (f1 && keys->IsVKey(0x24, 1)) gGameSpeed = 1.0f;
    }
  }
  auto command = Host().commandString;
  const std::wstring* text = command ? command() : nullptr;
  if (!text || text->empty()) return;
  // Only the speed commands compare against this lower-case copy, which folds the letters A to Z.
  // The words below are split from the text as typed, so "timeup" and "interface" must be written
  // in lower case.
  std::wstring lower = *text;
  for (wchar_t& c : lower) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  if (lower == L"t+" || lower == L"up" || lower == L"u") {
    gGameSpeed += 0.3f;
  } else if (lower == L"t-") {
    gGameSpeed -= 0.3f;
    if (gGameSpeed < 0.0f) gGameSpeed = 0.0f;
  } else if (lower == L"down" || lower == L"d") {
    gGameSpeed -= 0.3f;
    // Unlike "t-", this command keeps the game creeping forward: from 1.0 repeated use gives about
    // 0.7, 0.4 and 0.1, then 0.01.
    if (gGameSpeed <= 0.0f) gGameSpeed = 0.01f;
  } else if (lower == L"t0" || lower == L"home" || lower == L"h") {
    gGameSpeed = 1.0f;
  }
  const std::vector<std::wstring> words = SplitCommand(*text);
  // Reading words[0] needs no check, as SplitCommand gives at least one word.
  if (words[0] == L"timeup") {
    // Without a second word (or with one that is not a number above 0) the factor stays.
    if (words.size() > 1) {
      const long factor = std::wcstol(words[1].c_str(), nullptr, 10);
      // The factor multiplies the present speed, so repeats add up: "timeup 2" entered twice from
      // 1.0 gives 4.0.
      if (factor > 0) gGameSpeed *= static_cast<float>(factor);
    }
  } else if (words[0] == L"interface") {
    m_interfaceVisible = !m_interfaceVisible;
  }
  // The scenes get every command that is not empty, including those already handled above.
  if (CSceneManager* scenes = CSceneManager::Instance()) scenes->DebugCommand(words);
}

// Examples: "a  b" gives "a" and "b"; "a b " gives "a", "b" and an empty word; an empty text gives
// one empty word.
std::vector<std::wstring> CGame::SplitCommand(const std::wstring& text) {
  std::vector<std::wstring> words;
  size_t at = 0;
  while (true) {
    while (at < text.size() && text[at] == L' ') ++at;
    if (at >= text.size()) {
      // Trailing spaces (or none but spaces) give one empty last word.
      if (words.empty() || (!text.empty() && text.back() == L' ')) words.emplace_back();
      break;
    }
    const size_t end = text.find(L' ', at);
    words.push_back(text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
    if (end == std::wstring::npos) break;
    // The position stays on the space itself; the skipping loop at the top moves past it and any
    // that follow.
    at = end;
  }
  return words;
}

// In a scene state the windows are drawn over the scene and the transition over both, so a
// transition covers the interface as well. The "interface" command hides the windows in scene
// states only; the start screen is drawn regardless.
int32_t CGame::Render() {
  SetCameraTransforms();
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) render->SetGlobalZEnable(0, false);
  const int32_t state = gCurrentGameState;
  if (state == kGameStateStartScreen) {
    gamecalls::StackRender(kGameStateStartScreen);
  } else if (IsSceneState(state)) {
    CSceneManager* scenes = CSceneManager::Instance();
    if (scenes) scenes->Render();
    if (m_interfaceVisible) gamecalls::StackRender(state);
    if (scenes) scenes->RenderTransition();
  } else if (state == kGameStateLoading) {
    gamecalls::LoadProgressStep(true);
  }
  // Must stay last: the frame is then finished in the state it was drawn in, and the next Update
  // starts in the new one.
  ApplyRequestedState();
  return 1;
}

void CGame::ApplyRequestedState() {
  if (gRequestedGameState == gCurrentGameState) return;
  // Both numbers become 11, so the pair is equal again and no change is pending until ReInitRender
  // asks for the next state.
  if (gRequestedGameState == kGameStateReInitRenderAsked) gRequestedGameState = gCurrentGameState = kGameStateReInitRender;
  else gCurrentGameState = gRequestedGameState;
}

// Option 0 draws the game's own cursor. Option 1 leaves the pointer to the system, and the game
// draws only a temporary cursor or, without one, the hint. No player counts as option 0. While
// loading nothing is drawn here, but the system cursor is still set below.
void CGame::UpdateMouseCursor() {
  zelgame::CMouseCursor* cursor = Cursor();
  CPlayerManager* players = CPlayerManager::GetInstance();
  const CPlayer* player = players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
  const int option = player ? player->cursorOption : 0;
  if (cursor && gCurrentGameState != kGameStateLoading) {
    if (option == 0) cursor->Render();
    else if (option == 1) {
      if (cursor->GetNumberTempCursor() != 0) cursor->Render();
      else cursor->RenderHint();
    }
  }
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!mouse) return;
  // With option 0 the system cursor is a fallback, shown only when there is no game cursor object;
  // any other option leaves its visibility alone.
  if (option == 1) mouse->SetVisibleSystemCursor(cursor && cursor->GetVisible() && cursor->IsTempCursorSystem(), false);
  else if (option == 0) mouse->SetVisibleSystemCursor(cursor == nullptr, false);
}

void CGame::ResetCursor() {
  zelgame::CMouseCursor* cursor = Cursor();
  if (!cursor) return;
  cursor->SetWindowsCursor(0);
  cursor->SetCursor(L"cur_def", 0);
  cursor->SetVisible(1);
  cursor->UpdatePosition();
}

void CGame::UpdateCursor(float dt) {
  if (zelgame::CMouseCursor* cursor = Cursor()) cursor->Update(dt);
}

// A window that fails is logged by name and the rest still get their turn; the result is true
// either way. Failure is a negative answer here, but 0 in ReInitChangeFov.
bool CGame::ReInit() {
  if (gamecalls::LoadProgressExists()) gamecalls::LoadProgressReposition();
  for (const SNamedWindow& entry : kReInitOrder) {
    if (gamecalls::ReInitWindow(entry.window) < 0) ZEL_LOG_ERROR("", kSource, L"%ls", entry.name);
  }
  return true;
}

bool CGame::ReInitChangeFov() {
  ZEL_LOG_INFO("", kSource, L"CGame::ReInitChangeFov.");
  if (gamecalls::LoadProgressExists()) gamecalls::LoadProgressReposition();
  for (const SNamedWindow& entry : kReInitChangeFovOrder) {
    if (gamecalls::ReInitChangeFovWindow(entry.window) == 0)
      ZEL_LOG_ERROR("", kSource, L"%ls ReInitChangeFov", entry.name);
  }
  // The scenes follow the windows, then comes the current table, and the tutorial is last.
  CSceneManager* scenes = CSceneManager::Instance();
  if (scenes && !scenes->ReInitChangeFov()) ZEL_LOG_ERROR("", kSource, L"CSceneManager ReInitChangeFov");
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) islands->ReInitCurrentTable();
  if (gamecalls::ReInitChangeFovWindow(gamecalls::kTutorial) == 0) ZEL_LOG_ERROR("", kSource, L"CTutorial ReInitChangeFov");
  return true;
}

void CGame::ReLoadTexts() {
  for (EGameWindow window : kReleaseOrder) gamecalls::ReLoadWindowTexts(window);
}

void CGame::OnPause() {
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->RememberPauseTime();
}

void CGame::OnUnPause() {
  // The camera goes back to its default view before the pause time is applied to the players.
  if (auto camera = Host().initDefaultCamera) camera();
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->ApplyPauseTime();
}

// Tears down in a fixed order and reports each finished step by number. The current player has to
// be saved before step 3 destroys the manager that holds the players.
bool CGame::Release() {
  // The hook is looked up for every step, and without one the release runs silently.
  auto step = [](int32_t done) {
    if (auto told = Host().releaseStep) told(done);
  };
  // The stack would keep pointers to the windows destroyed next.
  gamecalls::StackClear();
  for (EGameWindow window : kReleaseOrder) gamecalls::DestroyWindow(window);
  step(1);
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->SaveCurrentPlayer();
  step(2);
  CPlayerManager::DestroyInstance();
  step(3);
  CSceneManager::DestroyInstance();
  step(4);
  CIslandsInfoManager::DestroyInstance();
  step(5);
  CBalanceManager::DestroyInstance();
  step(6);
  return true;
}
