#include "windows/MapPanel.h"

#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "table/Zadezuved.h"
#include "windows/LevelFinishMenu.h"

namespace Interface {

namespace {

void PlayNamedSound(const wchar_t* name) {
  if (zelgame::GlobalGameSoundSystemExists()) zelgame::CGlobalGameSoundSystemGetInstance()->Play(name, 0.0f, true);
}

}  // namespace

CMapPanel::CMapPanel() {
  m_layer = 1;
  m_states = {32, 16, 8};
}

void CMapPanel::SetLivesCount(int32_t count) { m_livesCount = count; }

void CMapPanel::ChangeMap() {
  CSceneManager* scenes = CSceneManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (!scenes || !players) return;
  const int32_t current = scenes->GetCurrentId();
  const int32_t island = players->GetCurrentIslandId();
  if (islands && current == islands->GetLocalMapId(island)) {
    scenes->ChangeScene(0);
    PlayNamedSound(L"Perehodim_s_karty_2");
  } else {
    if (zelgame::GlobalGameSoundSystemExists()) {
      zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance();
      for (const wchar_t* track : {L"M_Track_0", L"M_Track_1", L"M_Track_2"}) sounds->Stop(track, 0.0f);
    }
    PlayNamedSound(L"Perehodim_s_karty_1");
    scenes->ChangeScene(island);
    if (CZadezuved* table = islands ? islands->GetCurrentTable(island) : nullptr) table->ClearDecks();
  }
  if (CLevelFinishMenu* menu = CLevelFinishMenu::Instance()) menu->Hide();
}

}  // namespace Interface

namespace Interface {

zelmath::Vec3<float> CMapPanel::GetMapButtonPosition() const {
  const zelgame::CGUIBaseObject* button = GetChild(L"BtnMap");
  return button ? button->GetPosition3D() : zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
}

}  // namespace Interface
