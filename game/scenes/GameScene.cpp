/*
 * Runs one level from deal to booked result. OnEnter takes a life, starts the table and picks the
 * background, whose index also selects the ambient loop, the animation group and the music track.
 * Update then polls the table's state: 0 means play goes on, a positive value a win, a negative
 * one a loss, and OnLevelWon or OnLevelLost books the end once. A table that plays by itself skips
 * the windows and chains straight into the next scene. The table belongs to the islands
 * information and is looked up anew on each use, because the current level can change under the
 * scene.
 */
#include "scenes/GameScene.h"

#include <cmath>
#include <cstdio>

#include "core/Random.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "table/CardFlights.h"
#include "table/FlyingNumbers.h"
#include "table/TableObjects.h"
#include "table/Zadezuved.h"
#include "windows/CentralMapPanel.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/GamePanel.h"
#include "windows/LevelFinishMenu.h"
#include "windows/MapPanel.h"

namespace {

// The position in this list is the background index, so the order must match that of the ambient
// sounds and animation groups.
const wchar_t* const kBackgrounds[3] = {L"Back1", L"Back2", L"Back3"};

// The scene's cursor as the table reads it (space 1 is the design space the table lies in).
class CTableCursor : public ITableCursor {
 public:
  // The cursor is used without a null test, so an adapter may be made only for a cursor that
  // exists.
  explicit CTableCursor(zelgame::CMouseCursor* cursor) : m_cursor(cursor) {}
  zelmath::Vec3<float> GetPosition3D(int space) const override { return m_cursor->GetPosition3D(space); }
  void SetPosition3D(const zelmath::Vec3<float>& position, int space) override {
    m_cursor->SetPosition3D(position, space);
  }

 private:
  zelgame::CMouseCursor* m_cursor;
};

void UpdateTable(CZadezuved* table, float dt, zelgame::CMouseCursor* cursor) {
  if (!table) return;
  if (cursor) {
    // The adapter lives just for this one call; the table must not keep its address.
    CTableCursor adapter(cursor);
    table->Update(dt, &adapter);
  } else {
    table->Update(dt, nullptr);
  }
}

// Existence is asked first, so callers get null instead of reaching for a sound system that is not
// there.
zelgame::CGameSoundSystem* Sounds() {
  return zelgame::GlobalGameSoundSystemExists() ? zelgame::CGlobalGameSoundSystemGetInstance() : nullptr;
}

}  // namespace

CGameScene::CGameScene() { m_scrollingDisabled = true; }

CZadezuved* CGameScene::GetTable() const {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  return islands ? islands->GetCurrentTable(m_islandId) : nullptr;
}

bool CGameScene::LoadScene(const std::wstring& path, uint32_t flags) {
  const bool result = CMovableScene::LoadScene(path, flags);
  // A group entry the objects file left unbound (its object skipped for the device's level)
  // shows and hides the scene object of its name.
  for (SAnimationGroup& group : m_groups) {
    for (SAnimationEntry& entry : group.entries)
      if (!entry.object) entry.object = GetObject(entry.name);
  }
  for (int i = 0; i < 3; ++i) {
    // The cast gives null both for a missing object and for one of another type, which is why
    // later uses test each entry.
    m_backgrounds[i] = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(kBackgrounds[i]));
    if (m_backgrounds[i]) m_backgrounds[i]->SetVisible(0);
  }
  return result;
}

void CGameScene::OnEnter() {
  CMovableScene::OnEnter();
  m_levelEnded = false;
  gRequestedGameState = kGameStateLevel;
  CZadezuved* table = GetTable();
  if (!table) {
    // No level to play here: the decor only, nothing taken, started or booked.
    SelectBackground();
    return;
  }
  // The life is taken on entry and given back by OnLevelWon, so only a level that is not won costs
  // one.
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->TakeLife();
  // The instance needs no test here: GetTable returned a table, which it can do only through the
  // islands information.
  table->StartLevel(CIslandsInfoManager::GetInstance()->GetCurrentDeckIndex(m_islandId), false, true);
  SelectBackground();
  // The track name is built from the background index, so the music has to follow
  // SelectBackground.
  PlayMusic();
  if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) {
    panel->LockBonusButtons(true);
    panel->OnActivate();
  }
  if (Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance()) finish->SetVisible(0);
  // The bonus buttons locked above are released by Update once the table reports that the deal is
  // done.
  m_bonusLockPending = true;
  if (Interface::CMapPanel* map = Interface::CMapPanel::Instance()) map->OnActivate();
}

void CGameScene::SelectBackground() {
  for (zelgame::CStaticObject3D* background : m_backgrounds)
    if (background) background->SetVisible(0);
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (islands) {
    // Counted from the island's first level: with a first id of 21, level 25 gives 4 % 3 = 1 and
    // shows "Back2".
    const int32_t difference = islands->GetCurrentLevelId(m_islandId) - islands->GetLevelId(m_islandId, 0);
    // The remainder keeps the sign of the difference.
    m_backgroundIndex = difference % 3;
  }
  // A negative remainder shows no background and starts no ambience, and the loop below then
  // disables all groups.
  if (m_backgroundIndex >= 0) {
    if (m_backgrounds[m_backgroundIndex]) m_backgrounds[m_backgroundIndex]->SetVisible(1);
    zelgame::CGameSoundSystem* sounds = Sounds();
    if (sounds && static_cast<int32_t>(m_ambientSounds.size()) > m_backgroundIndex)
      sounds->PlayLoop(m_ambientSounds[m_backgroundIndex].c_str(), 0.0f, true);
  }
  for (size_t i = 0; i < m_groups.size(); ++i)
    EnableGroup(m_groups[i], static_cast<int32_t>(i) == m_backgroundIndex);
}

std::wstring CGameScene::MusicName() const {
  // Room for the 8 letters of the prefix, a full 32-bit number with its sign and the terminator.
  wchar_t name[32];
  std::swprintf(name, sizeof name / sizeof name[0], L"M_Track_%d", m_backgroundIndex);
  return name;
}

void CGameScene::PlayMusic() {
  zelgame::CGameSoundSystem* sounds = Sounds();
  if (!sounds) return;
  const std::wstring name = MusicName();
  if (sounds->IsState(name.c_str()) != 0) sounds->PlayLoop(name.c_str(), 0.0f, true);
}

void CGameScene::StopMusic() {
  if (zelgame::CGameSoundSystem* sounds = Sounds()) sounds->Stop(MusicName().c_str(), 0.0f);
}

void CGameScene::UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::Update(dt, cursor);
  // The state is not read here, so a level that finishes while input is suspended is booked by the
  // next Update.
  UpdateTable(GetTable(), dt, m_levelEnded ? nullptr : cursor);
}

void CGameScene::Update(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::Update(dt, cursor);
  CZadezuved* table = GetTable();
  if (!table) return;
  UpdateTable(table, dt, m_levelEnded ? nullptr : cursor);
  // Read after the table's update, so a result reached in this frame is seen at once.
  const int state = table->GetState();
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  if (!m_levelEnded) {
    if (m_bonusLockPending && table->IsDealt()) {
      m_bonusLockPending = false;
      if (panel) panel->LockBonusButtons(false);
    }
    // Stars and points are read from the panel when the result is booked, so the end waits until
    // the table is idle and the score has settled. Without a panel only the table is waited for.
    if (state != 0 && table->IsIdle() && (!panel || panel->IsScoreSettled())) {
      const bool selfPlay = table->IsAutoPlay();
      // Set before the handlers run, so the result is booked once although the state stays nonzero
      // in the following frames.
      m_levelEnded = true;
      if (state > 0) {
        OnLevelWon(selfPlay);
      } else {
        if (selfPlay) table->StartAutoPlay();
        // State -1 opens the level finish menu; other negative states open the result window.
        OnLevelLost(selfPlay, state != -1);
      }
    }
  } else if (state == 0) {
    // Play resumed from the no-moves menu.
    m_levelEnded = false;
    if (panel) panel->LockBonusButtons(false);
    PlayMusic();
  }
}

void CGameScene::ChainSelfPlay(int32_t island, int32_t level) {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!islands) return;
  // The level has to be switched first, since GetCurrentTable below looks up the table of the
  // current level.
  islands->SetCurrentLevel(island, level);
  if (players) players->SetLevelOpen(level, true);
  if (CZadezuved* table = islands->GetCurrentTable(island)) table->StartAutoPlay();
}

// Books a win. The finish window is filled first, then either self-play moves on or the next level
// is opened with a possible reward and the window is shown. The player's results are written after
// that, and saving comes last so that lives, items, stars and score all go into it.
void CGameScene::OnLevelWon(bool selfPlay) {
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CSceneManager* scenes = CSceneManager::GetInstance();
  // Without the island's table there is no level to end.
  if (!players || !islands || !scenes || !GetTable()) return;
  const int32_t stars = panel ? panel->GetStarCount() : 0;
  const int32_t points = panel ? panel->GetPoints() : 0;
  players->AddLife();
  const int32_t level = islands->GetCurrentLevelId(m_islandId);
  const int32_t next = level + 1;
  // With a first id of 21 and 20 levels, level 39 gives 40 - 21 = 19 and stays on the island;
  // level 40 gives 20 and leaves it.
  const bool sameIsland = next - islands->GetLevelId(m_islandId, 0) < islands->GetLevelCount(m_islandId);
  // Used by self-play alone; from scene 103 it wraps round to 101.
  const int32_t nextScene = sameIsland ? m_id : (m_id == 103 ? 101 : m_id + 1);

  if (Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance()) central->OnActivate();
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  if (finish) {
    finish->SetResult(stars, true, false);
    // The best score is read before SetLevelBestScore runs below, so the window receives the
    // earlier record and not this game's points.
    finish->SetLevelInfo(points, players->GetLevelBestScore(level), m_islandId);
    // "LFW_Play" goes to the island's map, whose scene id is the island's.
    finish->SetNextSceneId(m_islandId);
  }

  if (selfPlay) {
    if (sameIsland) {
      ChainSelfPlay(m_islandId, next);
    } else if (m_id == 103) {
      ChainSelfPlay(1, 1);
      islands->UpdateLocalMapLocks();
    } else {
      ChainSelfPlay(m_islandId + 1, next);
      islands->UpdateLocalMapLocks();
    }
    scenes->ChangeScene(nextScene);
  } else {
    // Parts are found only while the next level is still closed, so replaying a level whose
    // successor is open gives none.
    if (!players->IsLevelOpen(next)) {
      bool partFound = false;
      if (sameIsland) {
        players->SetLevelOpen(next, true);
        partFound = true;
      } else {
        // After the island's last level nothing is opened here; the reward depends on the next
        // island's map still being locked.
        partFound = scenes->IsSceneLocked(islands->GetLocalMapId(m_islandId + 1));
      }
      if (partFound && islands->GetStepIndexByLevel(m_islandId, level) >= 0) {
        CPlayer& player = players->GetCurrentPlayer();
        ++player.craftPartsFound;
        const double total = players->GetTotalStars();
        // One part at least, more with a better share of the possible stars: at level 10, 15 stars
        // give 1.75 and so 1 part, 24 give 2.2 and so 2. This level's stars are not in the total
        // yet, as they are added further down.
        int32_t count = static_cast<int32_t>(total / (level * 3.0) * 1.5 + 1.0);
        if (count > 3) count = 3;
        // Places beyond the count stay at -1 and are passed on to the window like that.
        int32_t slots[3] = {-1, -1, -1};
        for (int32_t i = 0; i < count; ++i) {
          const double r = zel::Rand() / 32767.0;
          // Gives an item from 101 to 105: r = 0.5 makes 2.495, cut to 2, so 103. The factor stays
          // below 5 so that r = 1 does not reach 106. The same item may come up twice and is then
          // added twice.
          slots[i] = 101 + static_cast<int32_t>(r * 4.99);
          players->AddItemCount(slots[i], 1);
        }
        if (Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance()) found->SetFoundItems(slots);
      }
    }
    if (finish) {
      finish->SetIslandId(m_islandId);
      CWindowStack::GetInstance()->PushTop(finish);
    }
    StopMusic();
  }
  players->CountLevelResult(level, true);
  players->AddLevelStars(level, stars);
  players->SetLevelBestScore(level, points);
  players->SaveCurrentPlayer();
}

// Books a loss: the life taken on entry is not returned, and stars and best score stay as they
// were. The result window is filled in each case, even when the menu is the one shown.
void CGameScene::OnLevelLost(bool selfPlay, bool showResult) {
  Interface::CGamePanel* panel = Interface::CGamePanel::Instance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (!players || !islands || !GetTable()) return;
  const int32_t level = islands->GetCurrentLevelId(m_islandId);
  players->CountLevelResult(level, false);
  if (Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance()) {
    finish->SetResult(panel ? panel->GetStarCount() : 0, false, showResult);
    finish->SetLevelInfo(panel ? panel->GetPoints() : 0, players->GetLevelBestScore(level), m_islandId);
    finish->SetNextSceneId(m_id);
  }
  if (selfPlay) {
    islands->SetCurrentLevel(m_islandId, level);
    // Changing to the scene's own id enters it again, which deals the same level anew.
    if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->ChangeScene(m_id);
  } else {
    Interface::CLevelFinishMenu* menu = Interface::CLevelFinishMenu::Instance();
    if (menu) menu->SetIslandId(m_islandId);
    // The casts bring both windows to their common base, which the conditional needs for a single
    // type.
    Interface::CWSBase* window = showResult ? static_cast<Interface::CWSBase*>(Interface::CFinishLevelWindow::Instance())
                                            : static_cast<Interface::CWSBase*>(menu);
    if (window) CWindowStack::GetInstance()->PushTop(window);
  }
  players->SaveCurrentPlayer();
}

void CGameScene::Render() {
  CMovableScene::Render();
  if (CZadezuved* table = GetTable()) table->Render();
}

bool CGameScene::ReInitChangeFov() {
  CMovableScene::ReInitChangeFov();
  return true;
}

void CGameScene::DebugCommand(const std::vector<std::wstring>& words) {
  CMovableScene::DebugCommand(words);
  if (words.empty()) return;
  const std::wstring& word = words[0];
  CZadezuved* table = GetTable();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CSceneManager* scenes = CSceneManager::GetInstance();
  if (word == L"rendertri") {
    if (table) table->ToggleShowPlaces();
  } else if (word == L"n" || word == L"p") {
    if (!islands || !scenes) return;
    const int32_t step = word == L"n" ? 1 : -1;
    // The step is not checked against the island's range here; the scene change then deals the new
    // level through OnEnter.
    islands->SetCurrentLevel(m_islandId, islands->GetCurrentLevelId(m_islandId) + step);
    scenes->ChangeScene(m_id);
  } else if (word == L"aplay") {
    if (table) table->StartAutoPlay();
  } else if (word == L"win") {
    if (table) table->DebugWin(true);
  } else if (word == L"def") {
    OnLevelLost(false, false);
  } else if (word == L"gpoff") {
    if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->SetVisible(0);
  } else if (word == L"fleff") {
    CardTrailSwitches().trail = !CardTrailSwitches().trail;
  } else if (word == L"eff1") {
    CardTrailSwitches().firstEffect = !CardTrailSwitches().firstEffect;
  } else if (word == L"eff2") {
    CardTrailSwitches().secondEffect = !CardTrailSwitches().secondEffect;
  } else if (word == L"deff") {
    FlyingPointsSwitch() = !FlyingPointsSwitch();
  }
}
