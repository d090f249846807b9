/*
 * Turns plain function calls into calls on the game window singletons, the window stack and the
 * loading screen, so callers need only an enum value and not the window classes. A constant table
 * maps that value to a form file and the singleton's accessors. LoadWindow goes through the
 * creating accessor and so has to come first; the later window calls take the existing instance
 * and fall back to a neutral answer when there is none. The loading screen is fetched through the
 * game host's hook on every call, so no pointer to it is kept here.
 */
#include "play/GameWindowCalls.h"

#include "interface/BaseLoadProgress.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "windows/AfterLoadProgress.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftIco.h"
#include "windows/CraftWindow.h"
#include "table/SceneAdapters.h"
#include "windows/CreditsWindow.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"
#include "windows/OptionsMenu.h"
#include "windows/ShopWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/StoryPanel.h"
#include "windows/ToolTipsWindow.h"
#include "windows/Tutorial.h"
#include "windows/TutorialWindow.h"
#include "windows/UserMenuWindow.h"

namespace gamecalls {

namespace {

// One window of the table: its form file and its singleton's three accessors.
struct SWindowEntry {
  const wchar_t* formFile;
  Interface::CWSBase* (*getInstance)();
  Interface::CWSBase* (*instance)();
  void (*destroy)();
};

// The wrapper is needed because a pointer to a function returning T* does not convert to one
// returning CWSBase*; the upcast happens in the return statement.
template <class T>
Interface::CWSBase* Make() {
  return T::GetInstance();
}
template <class T>
Interface::CWSBase* Existing() {
  return T::Instance();
}
Interface::CWSBase* MakeStartScreen() { return Interface::CAfterLoadProgress::GetInstance(); }

// DestroyInstance goes in directly: it returns nothing, so there is no result type to adapt.
template <class T>
SWindowEntry Entry(const wchar_t* file) {
  return {file, &Make<T>, &Existing<T>, &T::DestroyInstance};
}

// Precondition: the window has passed Valid, since the index is not checked here.
const SWindowEntry& Table(EGameWindow window) {
  using namespace Interface;
  // Rows are matched to EGameWindow by position alone: kMapPanel is 0 and takes the first row,
  // kCreditsWindow is 19 and takes the last. A new window needs its enum value and its row at the
  // same place. A forgotten row still compiles, but shifts the later windows and leaves null
  // pointers at the end.
  static const SWindowEntry kTable[kGameWindowCount] = {
      Entry<CMapPanel>(L"Data/Interface/MapPanel.xml"),
      Entry<CCentralMapPanel>(L"Data/Interface/PlayerMapPanel.xml"),
      Entry<CGamePanel>(L"Data/Interface/GamePanel.xml"),
      Entry<CStartLevelWindow>(L"Data/Interface/LevelStart.xml"),
      Entry<CFinishLevelWindow>(L"Data/Interface/LevelFinish.xml"),
      Entry<COptionsMenu>(L"Data/Interface/OptionsMenu.xml"),
      Entry<CMsgWindow>(L"Data/Interface/MessageWindow.xml"),
      Entry<CTutorialWindow>(L"Data/Interface/TutorialWindow.xml"),
      Entry<CUserMenuWindow>(L"Data/Interface/UserMenuWindow.xml"),
      Entry<CNewPlayerWindow>(L"Data/Interface/UserNameMenu.xml"),
      Entry<CCraftWindow>(L"Data/Interface/CraftWindow.xml"),
      Entry<CFoundItemWindow>(L"Data/Interface/FoundItemWindow.xml"),
      Entry<CTutorial>(L"Data/Interface/Tutorial.xml"),
      Entry<CStoryPanel>(L"Data/Interface/StoryPanel.xml"),
      Entry<CCraftIco>(L"Data/Interface/CraftIco.xml"),
      {L"Data/Interface/AfterLoadProgress.xml", &MakeStartScreen, &Existing<CAfterLoadProgress>,
       &CAfterLoadProgress::DestroyInstance},
      Entry<CToolTipsWindow>(L"Data/Interface/ToolTipsWindow.xml"),
      Entry<CLevelFinishMenu>(L"Data/Interface/LevelFinishMenu.xml"),
      Entry<CShopWindow>(L"Data/Interface/ShopWindow.xml"),
      Entry<CCreditsWindow>(L"Data/Interface/CreditsWindow.xml"),
  };
  return kTable[window];
}

// An enum variable can hold a number outside its named values, and kGameWindowCount itself (20) is
// one past the last row, so both ends are tested.
bool Valid(EGameWindow window) { return window >= 0 && window < kGameWindowCount; }

// Null covers two cases, a value out of range and a window not made yet, so callers need a single
// test.
Interface::CWSBase* Existing(EGameWindow window) { return Valid(window) ? Table(window).instance() : nullptr; }

// Both the hook and the screen it returns may be missing; either way the answer is null.
CBaseLoadProgress* LoadProgress() {
  auto hook = CGame::Host().loadProgress;
  return hook ? hook() : nullptr;
}

}  // namespace

const wchar_t* FormFile(EGameWindow window) { return Valid(window) ? Table(window).formFile : L""; }

// E_FAIL stands for a bad window value or a singleton that could not be made; otherwise the status
// is that of Load. When Load fails the singleton stays made, so the calls through Existing still
// reach it until DestroyWindow.
HRESULT LoadWindow(EGameWindow window, uint32_t flags) {
  if (!Valid(window)) return E_FAIL;
  Interface::CWSBase* made = Table(window).getInstance();
  return made ? made->Load(Table(window).formFile, flags) : E_FAIL;
}

int32_t ReInitWindow(EGameWindow window) {
  Interface::CWSBase* existing = Existing(window);
  return existing ? existing->ReInit() : 0;
}

// The answer for a window not made is 1 here but 0 in ReInitWindow, so the two results must not be
// tested alike.
int32_t ReInitChangeFovWindow(EGameWindow window) {
  Interface::CWSBase* existing = Existing(window);
  return existing ? existing->ReInitChangeFov() : 1;
}

void ReLoadWindowTexts(EGameWindow window) {
  if (Interface::CWSBase* existing = Existing(window)) existing->ReLoadTexts();
}

// Nothing here takes the window off the stack, so StackClear has to run before a stacked window is
// destroyed.
void DestroyWindow(EGameWindow window) {
  if (Valid(window)) Table(window).destroy();
}

// A window not made yet is skipped silently, so LoadWindow must have run for it.
void PushTop(EGameWindow window) {
  if (Interface::CWSBase* existing = Existing(window)) CWindowStack::GetInstance()->PushTop(existing);
}

void ResetPanelScales(int fullScalePoints) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->ResetScales(fullScalePoints);
}

void PanelSetPoints(int points, float delay) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->SetPoints(points, delay);
}

void PanelLockBonusButtons(bool lock) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->LockBonusButtons(lock);
}

// Refreshes by running the panel's activation handler again, so anything added to OnActivate also
// runs here.
void PanelRefresh() {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->OnActivate();
}

// The panel gets only the field-of-view variant, while the tutorial goes through its full ReInit.
void ReanchorTableWindows(bool withTutorial) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->ReInitChangeFov();
  if (withTutorial) {
    if (Interface::CTutorial* tutorial = Interface::CTutorial::Instance()) tutorial->ReInit();
  }
}

int TutorialStep() {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  return tutorial ? tutorial->GetCurrentStep() : -1;
}

// Without the overlay this and TutorialStep both give -1, so comparing the two for equality holds
// even when no tutorial exists.
int TutorialAwaitedStep() {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  return tutorial ? tutorial->GetAwaitedStep() : -1;
}

void TutorialNextStep() {
  if (Interface::CTutorial* tutorial = Interface::CTutorial::Instance()) tutorial->NextStep();
}

bool TutorialOnScreen() {
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  return tutorial && tutorial->IsOnScreen();
}

// The place is converted for the overlay only once the overlay is known to exist.
void TutorialShowCardHint(int kind, ITablePlace* place) {
  if (Interface::CTutorial* tutorial = Interface::CTutorial::Instance())
    tutorial->ShowCardHint(kind, TrianglePlaceObject(place));
}

void PanelEnableButtons(bool enable) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->EnableButtons(enable);
}

void MapPanelEnableButtons() {
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->EnableButtons(true);
}

void MapPanelDisableButtons() {
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->EnableButtons(false);
}

void PanelAddCombo(float delay) {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->AddCombo(delay);
}

void PanelResetCombo() {
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->ResetCombo();
}

float PanelComboFill() {
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  return panel ? panel->GetComboScale().fill : 0.0f;
}

// The origin is also a possible position, so it does not prove that the panel is missing.
zelmath::Vec3<float> PanelComboCounterPosition() {
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  return panel ? panel->GetComboLabelPosition() : zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
}

int32_t StackUpdate(int32_t state, float dt, zelgame::CMouseCursor* cursor) {
  return CWindowStack::GetInstance()->Update(state, dt, cursor);
}

int32_t StackRender(int32_t state) { return CWindowStack::GetInstance()->Render(state); }

void StackClear() { CWindowStack::GetInstance()->Clear(); }

bool LoadProgressExists() { return LoadProgress() != nullptr; }

// Without a screen the left side already decides the result, so Step is not called on null.
bool LoadProgressStep(bool force) {
  CBaseLoadProgress* screen = LoadProgress();
  return !screen || screen->Step(force);
}

void LoadProgressFinish() {
  if (CBaseLoadProgress* screen = LoadProgress()) screen->Finish();
}

// A missing screen counts as finished loading, in line with the true that LoadProgressStep gives.
int32_t LoadProgressGetState() {
  CBaseLoadProgress* screen = LoadProgress();
  return screen ? screen->GetState() : CBaseLoadProgress::LOAD_DONE;
}

void LoadProgressRequestNotice() {
  if (CBaseLoadProgress* screen = LoadProgress()) screen->RequestNotice();
}

void LoadProgressReposition() {
  if (CBaseLoadProgress* screen = LoadProgress()) screen->Reposition();
}

}  // namespace gamecalls
