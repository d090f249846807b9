// The controller's calls into the loading screen, the window stack and the twenty game windows,
// one function a call. The windows are named by their place in the controller's load table.
#pragma once

#include <cstdint>

#include "core/Vec3.h"
#include "platform/os/WinTypes.h"

class ITablePlace;

namespace zelgame {
class CMouseCursor;
}

namespace gamecalls {

// The windows in the order in which the controller loads them.
enum EGameWindow {
  kMapPanel,
  kCentralMapPanel,
  kGamePanel,
  kStartLevelWindow,
  kFinishLevelWindow,
  kOptionsMenu,
  kMsgWindow,
  kTutorialWindow,
  kUserMenuWindow,
  kNewPlayerWindow,
  kCraftWindow,
  kFoundItemWindow,
  kTutorial,
  kStoryPanel,
  kCraftIco,
  kAfterLoadProgress,
  kToolTipsWindow,
  kLevelFinishMenu,
  kShopWindow,
  kCreditsWindow,
  kGameWindowCount
};

// The window's form file ("Data/Interface/...").
const wchar_t* FormFile(EGameWindow window);
// Makes the window's singleton and loads its form with the flags: the form's status.
HRESULT LoadWindow(EGameWindow window, uint32_t flags);
// The window's re-initialisations and text reload (through Instance; a window not made answers
// as a success and does nothing).
int32_t ReInitWindow(EGameWindow window);
int32_t ReInitChangeFovWindow(EGameWindow window);
void ReLoadWindowTexts(EGameWindow window);
void DestroyWindow(EGameWindow window);
// Opens the window on top of its layer.
void PushTop(EGameWindow window);
// The in-level panel's points of a full scale for a new level (nothing without the panel).
void ResetPanelScales(int fullScalePoints);
// The table's other calls into the in-level panel (nothing without the panel): the points and
// their delay, the bonus lock, the counters' refresh, the layout after the table's fit, and
// the buttons a new player gets at the tutorial's step.
void PanelSetPoints(int points, float delay);
void PanelLockBonusButtons(bool lock);
void PanelRefresh();
void ReanchorTableWindows(bool withTutorial);
void PanelEnableButtons(bool enable);
// The table's calls into the tutorial overlay: its current and awaited steps (-1 without the
// overlay), its next step, and the one-off hint of a card kind at a place.
int TutorialStep();
int TutorialAwaitedStep();
void TutorialNextStep();
void TutorialShowCardHint(int kind, ITablePlace* place);
// A tutorial step or a card hint on screen.
bool TutorialOnScreen();
// The map panel's four locked buttons ("BtnMap", "BtnAddLives", "BtnMenu", "BtnAddMoney").
void MapPanelEnableButtons();
void MapPanelDisableButtons();
// The table's combo calls into the in-level panel: a played card, a stock card, the combo
// scale's fill (0 without the panel) and the combo counter's place (the origin without it).
void PanelAddCombo(float delay);
void PanelResetCombo();
float PanelComboFill();
zelmath::Vec3<float> PanelComboCounterPosition();

// The window stack.
int32_t StackUpdate(int32_t state, float dt, zelgame::CMouseCursor* cursor);
int32_t StackRender(int32_t state);
// Empties the stack (before the windows it holds are destroyed).
void StackClear();

// The loading screen; each call does nothing (Step answers true, GetState 1) without it.
bool LoadProgressExists();
bool LoadProgressStep(bool force);
void LoadProgressFinish();
int32_t LoadProgressGetState();
void LoadProgressRequestNotice();
void LoadProgressReposition();

}  // namespace gamecalls
