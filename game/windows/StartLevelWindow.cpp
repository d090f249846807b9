/*
 * Fills and drives the pop-up that offers an island's current level. The level is looked up from
 * the island id at each Show and text reload, so the island must be set before the window is
 * pushed. Script commands registered in the constructor lead the button clicks back to the live
 * instance, where playing requests the scene change, hides the window and then moves an unfinished
 * tutorial on.
 */
#include "windows/StartLevelWindow.h"

#include <cstdio>

#include "core/ScriptFunctions.h"
#include "gui/GUILabel.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "windows/LevelTitle.h"
#include "windows/Tutorial.h"

namespace Interface {

namespace {

// Gives -1 without the islands manager; callers pass that on as the level id.
int32_t CurrentLevel(int32_t island) {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  return islands ? islands->GetCurrentLevelId(island) : -1;
}

}  // namespace

CStartLevelWindow::CStartLevelWindow() {
  m_layer = 4;
  m_states = {32, 16};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  // The lambda captures nothing, so it converts to a plain function pointer; the instance is
  // fetched at click time, and without one the command does nothing.
  script->AddCommand(L"LSW_Play", +[](const zelgame::CBaseObject*) {
    if (CStartLevelWindow* window = Instance()) window->OnPlay();
  });
  script->AddCommand(L"LSW_Close", +[](const zelgame::CBaseObject*) {
    if (CStartLevelWindow* window = Instance()) window->OnClose();
  });
}

HRESULT CStartLevelWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_titleLabel = GetChild(L"LblTitle");
  zelgame::CGUIBaseObject* reference = GetChild(L"BtnBonus2");
  zelgame::CGUIBaseObject* score = GetChild(L"LblScore");
  zelgame::CGUIBaseObject* scoreNumber = GetChild(L"LblScoreNumber");
  if (reference && score) {
    // The score label takes the place of "BtnBonus2" and is raised by 50 on Z, while the number
    // below sits exactly on it.
    score->SetPosition3D(reference->GetPosition3D());
    score->AddPositionZ3D(50.0f);
  }
  if (reference && scoreNumber) scoreNumber->SetPosition3D(reference->GetPosition3D());
  for (int i = 0; i < 3; ++i) {
    wchar_t name[32];
    std::swprintf(name, sizeof name / sizeof name[0], L"BkgStarSel%d", i + 1);
    m_starIcons[i] = GetChild(name);
  }
  return result;
}

void CStartLevelWindow::SetTitle() {
  if (auto* label = dynamic_cast<zelgame::CGUILabel*>(m_titleLabel))
    label->SetText(LevelTitle(CurrentLevel(m_islandId)).c_str());
}

void CStartLevelWindow::Show(CWSBase* previousTop) {
  const int32_t level = CurrentLevel(m_islandId);
  CPlayerManager* players = CPlayerManager::GetInstance();
  m_starCount = players ? players->GetLevelStars(level) : -1;
  const int32_t best = players ? players->GetLevelBestScore(level) : 0;
  SetTitle();
  if (auto* score = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblScore")))
    score->SetText(StartFinishText(L"t_tsfw_bestscore").c_str());
  if (auto* number = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblScoreNumber"))) number->SetText(best);
  // With two stars, i = 0 and 1 are shown and i = 2 is hidden; the -1 of a missing player manager
  // hides all three.
  for (int i = 0; i < 3; ++i)
    if (m_starIcons[i]) m_starIcons[i]->SetVisible(i + 1 <= m_starCount ? 1 : 0);
  CAnimatedWindow::Show(previousTop);
}

void CStartLevelWindow::ReLoadTexts() {
  zelgame::CGUIBaseObject::ReLoadTexts();
  SetTitle();
}

void CStartLevelWindow::StartLevel() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const int32_t scene = islands ? islands->GetGameSceneId(m_islandId) : -1;
  if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->ChangeScene(scene);
  Hide();
}

void CStartLevelWindow::OnPlay() {
  StartLevel();
  CPlayerManager* players = CPlayerManager::GetInstance();
  // NextStep does not look at the flag itself, so without this test a player who has finished the
  // tutorial would have its steps advanced again.
  if (players && !players->GetCurrentPlayer().tutorialDone) {
    if (CTutorial* tutorial = CTutorial::Instance()) tutorial->NextStep();
  }
}

}  // namespace Interface
