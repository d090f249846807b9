/*
 * Keeps the loaded profiles in a vector and marks the active one by its index, `current`. Nearly
 * every operation first resolves that index through Current(), or a level id through Level(), and
 * a null result turns a change into a no-op and a query into a fallback value. LoadPlayers has to
 * run first, because it fills the list and picks the active record. Most changes stay in memory;
 * here only CreatePlayer, SelectPlayer and AddItemCount lead to a save. Changes to lives and to
 * the furthest island are also pushed to the map panel and the craft window.
 */
#include "progress/PlayerManager.h"

#include <ctime>
#include <new>

#include "core/DebugLog.h"
#include "gui/TextManager.h"
#include "progress/IslandsInfoManager.h"
#include "windows/CraftWindow.h"
#include "windows/MapPanel.h"
#include "windows/UserMenuWindow.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Game\\PlayerManager";

CPlayerManager* gPlayers = nullptr;

}  // namespace

CPlayerManager* CPlayerManager::GetInstance() {
  if (!gPlayers) gPlayers = new (std::nothrow) CPlayerManager();
  return gPlayers;
}

void CPlayerManager::DestroyInstance() {
  delete gPlayers;
  // Clearing the pointer lets a later GetInstance build a fresh manager instead of returning the
  // deleted one.
  gPlayers = nullptr;
}

std::wstring CPlayerManager::GetDefaultPlayerName() {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  return texts ? std::wstring(texts->GetText(L"default", L"default_player_name")) : std::wstring();
}

CPlayer* CPlayerManager::Current() {
  return current >= 0 && current < GetPlayerCount() ? &players[current] : nullptr;
}

const CPlayer* CPlayerManager::Current() const {
  return current >= 0 && current < GetPlayerCount() ? &players[current] : nullptr;
}

CPlayer* CPlayerManager::GetPlayer(int index) {
  return index >= 0 && index < GetPlayerCount() ? &players[index] : nullptr;
}

// Level ids start at 1 and the array at 0, so id 1 is levels[0] and id LEVEL_COUNT is the last
// element. Ids outside that range give null, which the callers below treat as "no such level".
SLevelProgress* CPlayerManager::Level(int levelId) {
  CPlayer* player = Current();
  return player && levelId >= 1 && levelId <= LEVEL_COUNT ? &player->levels[levelId - 1] : nullptr;
}

const SLevelProgress* CPlayerManager::Level(int levelId) const {
  const CPlayer* player = Current();
  return player && levelId >= 1 && levelId <= LEVEL_COUNT ? &player->levels[levelId - 1] : nullptr;
}

void CPlayerManager::ShowLives() const {
  Interface::CMapPanel* panel = Interface::CMapPanel::Instance();
  if (panel) panel->SetLivesCount(GetItemCount(ITEM_LIVES));
}

void CPlayerManager::SyncCraftWindow() const {
  if (Interface::CCraftWindow* window = Interface::CCraftWindow::Instance()) window->SyncWithPlayer();
}

bool CPlayerManager::LoadPlayers() {
  LoadAllPlayers();
  for (int i = 0; i < GetPlayerCount(); ++i) {
    // The first record flagged as selected wins. When none is flagged, `current` keeps the value
    // it had.
    if (players[i].selected) {
      current = i;
      break;
    }
  }
  // With no profile on disk, a default one is made in memory and selected; nothing is written for
  // it here. Its name comes from the text manager, so the texts should be loaded before this runs.
  if (players.empty()) {
    CPlayer player;
    player.name = GetDefaultPlayerName();
    player.selected = true;
    players.push_back(player);
    current = 0;
  }
  return true;
}

// Unlike Current(), this always has a record to return: it adds a default one to an empty list and
// falls back to index 0 when `current` is out of range. The reference points into the vector, so
// creating or deleting a player can invalidate it.
CPlayer& CPlayerManager::GetCurrentPlayer() {
  if (players.empty()) {
    CPlayer player;
    player.name = GetDefaultPlayerName();
    players.push_back(player);
  }
  if (!Current()) current = 0;
  return players[current];
}

void CPlayerManager::CreatePlayer(const std::wstring& name) {
  if (!IsValidPlayerName(name)) {
    ZEL_LOG_ERROR("", kSource, L"Refused player name %ls", name.c_str());
    return;
  }
  // A second record of a known name would overwrite that profile's files.
  if (PlayerExists(name)) {
    ZEL_LOG_WARNING("", kSource, L"Player %ls exists already", name.c_str());
    return;
  }
  CPlayer player;
  player.name = name;
  // Saved directly, without the tutorial check in SaveCurrentPlayer, so a new profile gets its
  // files at once. Saving before the push also carries the updated save counter into the stored
  // copy. The record joins the list even if the save failed, and it does not become the current
  // one.
  SavePlayer(player);
  players.push_back(player);
}

bool CPlayerManager::PlayerExists(const std::wstring& name) const {
  for (const CPlayer& player : players) {
    if (player.name == name) return true;
  }
  return false;
}

void CPlayerManager::SelectPlayer(const std::wstring& name) {
  for (int i = 0; i < GetPlayerCount(); ++i) {
    if (players[i].name != name) continue;
    // The old record is unflagged and saved while `current` still points at it, since
    // SaveCurrentPlayer works on whatever is current. Moving the index first would save the wrong
    // profile.
    if (CPlayer* old = Current()) {
      old->selected = false;
      SaveCurrentPlayer();
    }
    current = i;
    players[i].selected = true;
    // Called after the index has moved, so that the islands manager finds the new profile as the
    // current one.
    if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) {
      islands->EnterGameForCurrentPlayer();
    }
    return;
  }
}

void CPlayerManager::DeletePlayer(const std::wstring& name) {
  for (int i = 0; i < GetPlayerCount(); ++i) {
    if (players[i].name != name) continue;
    // Removing the selected profile makes index 0 current; if record 0 itself goes, the next one
    // slides into its place. Otherwise, with current at 2, deleting index 0 gives 1.
    if (players[i].selected) {
      current = 0;
    } else if (i < current) {
      // The records after it move down by one: the same profile stays current.
      --current;
    }
    // The files go before the record, because `name` may refer to the record's own string, which
    // erase would overwrite or destroy.
    DeletePlayerFiles(name);
    players.erase(players.begin() + i);
    return;
  }
}

void CPlayerManager::FillUserMenu() const {
  Interface::CUserMenuWindow* window = Interface::CUserMenuWindow::GetInstance();
  if (!window) return;
  for (const CPlayer& player : players) window->AddUserName(player.name);
}

std::wstring CPlayerManager::GetCurrentPlayerName() const {
  const CPlayer* player = Current();
  return player ? player->name : std::wstring();
}

void CPlayerManager::SaveCurrentPlayer() {
  CPlayer* player = Current();
  // Until the tutorial is done, progress stays in memory and this call writes nothing.
  if (player && player->tutorialDone) SavePlayer(*player);
}

int32_t CPlayerManager::GetItemCount(int32_t itemId) const {
  const CPlayer* player = Current();
  if (!player) return 0;
  const auto found = player->items.find(itemId);
  return found == player->items.end() ? 0 : found->second;
}

void CPlayerManager::AddItemCount(int32_t itemId, int32_t delta) {
  CPlayer* player = Current();
  if (!player) return;
  const auto found = player->items.find(itemId);
  // Only ids already in the map are changed; an unknown id is ignored, not added.
  if (found == player->items.end()) return;
  // The sum is made in 64 bits so it cannot overflow before the clamp: 3 with delta -5 gives -2
  // and is stored as 0, while INT32_MAX plus 1 is stored as INT32_MAX.
  const int64_t count = static_cast<int64_t>(found->second) + delta;
  found->second = count < 0 ? 0 : count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
  SaveCurrentPlayer();
}

void CPlayerManager::SpendItem(int32_t itemId, int32_t amount) {
  CPlayer* player = Current();
  if (!player) return;
  const auto found = player->items.find(itemId);
  if (found == player->items.end()) return;
  // The same clamp as in AddItemCount; the upper bound matters when a negative amount raises the
  // count. Unlike there, nothing is saved here.
  const int64_t count = static_cast<int64_t>(found->second) - amount;
  found->second = count < 0 ? 0 : count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

void CPlayerManager::SetItemFlag(int32_t itemId) {
  CPlayer* player = Current();
  if (!player) return;
  const auto found = player->itemFlags.find(itemId);
  if (found != player->itemFlags.end()) found->second = true;
}

void CPlayerManager::TakeLife() {
  CPlayer* player = Current();
  if (!player) return;
  // operator[] adds a missing entry with 0 lives, so the reference is always valid. The count
  // stops at 0.
  int32_t& lives = player->items[ITEM_LIVES];
  if (lives > 0) --lives;
  ShowLives();
}

void CPlayerManager::AddLife() {
  CPlayer* player = Current();
  if (!player) return;
  int32_t& lives = player->items[ITEM_LIVES];
  if (lives < INT32_MAX) ++lives;
  ShowLives();
  // The timer restarts only when the count lands exactly on the maximum. With maxLives 5, going
  // from 4 to 5 resets it, but going from 5 to 6 does not, and lives may exceed the maximum.
  if (lives == player->maxLives) player->lifeTimeLeft = player->lifePeriod;
}

float CPlayerManager::GetLifeTimeLeft() const {
  const CPlayer* player = Current();
  return player ? player->lifeTimeLeft : 0.0f;
}

void CPlayerManager::Update(float dt) {
  if (CPlayer* player = Current()) player->Tick(dt);
}

void CPlayerManager::RememberPauseTime() { pauseTime = static_cast<int32_t>(std::time(nullptr)); }

void CPlayerManager::ApplyPauseTime() {
  // Zero means no pause is pending. A pause remembered at 1000 and applied at 1600 passes 600
  // seconds to the refill; the reset below keeps the same absence from being counted twice.
  if (pauseTime <= 0) return;
  if (CPlayer* player = Current()) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    player->RefillLivesForTimeAway(now - pauseTime);
  }
  pauseTime = 0;
}

bool CPlayerManager::IsLevelOpen(int levelId) const {
  const SLevelProgress* level = Level(levelId);
  return level && level->open;
}

void CPlayerManager::SetLevelOpen(int levelId, bool open) {
  if (SLevelProgress* level = Level(levelId)) level->open = open;
}

int32_t CPlayerManager::GetLevelStars(int levelId) const {
  const SLevelProgress* level = Level(levelId);
  // -1 marks an invalid level or no player, as distinct from a level with 0 stars.
  return level ? level->stars : -1;
}

int32_t CPlayerManager::GetLevelBestScore(int levelId) const {
  const SLevelProgress* level = Level(levelId);
  return level ? level->bestScore : 0;
}

void CPlayerManager::SetLevelBestScore(int levelId, int32_t score) {
  SLevelProgress* level = Level(levelId);
  if (level && score > level->bestScore) level->bestScore = score;
}

void CPlayerManager::AddLevelStars(int levelId, int32_t stars) {
  CPlayer* player = Current();
  if (!player) return;
  // The star item grows by the full amount on each call, while the level keeps only its best
  // result. Scoring 2 and then 3 stars adds 5 to the item but leaves the level at 3, so the item
  // count and GetTotalStars can differ.
  player->items[ITEM_STARS] += stars;
  SLevelProgress* level = Level(levelId);
  if (level && stars > level->stars) level->stars = stars;
}

void CPlayerManager::CountLevelResult(int levelId, bool won) {
  SLevelProgress* level = Level(levelId);
  if (!level) return;
  if (won) {
    ++level->wins;
  } else {
    ++level->losses;
  }
}

int32_t CPlayerManager::GetTotalStars() const {
  const CPlayer* player = Current();
  if (!player) return 0;
  int32_t total = 0;
  for (const SLevelProgress& level : player->levels) total += level.stars;
  return total;
}

int32_t CPlayerManager::GetCurrentLevelWins() const {
  const CPlayer* player = Current();
  const CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (!player || !islands) return -1;
  // The level comes from the islands manager for the player's island, not from the stored
  // levelIndex.
  const SLevelProgress* level = Level(islands->GetCurrentLevelId(player->islandId));
  return level ? level->wins : -1;
}

int32_t CPlayerManager::GetCurrentLevelLosses() const {
  const CPlayer* player = Current();
  const CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (!player || !islands) return -1;
  const SLevelProgress* level = Level(islands->GetCurrentLevelId(player->islandId));
  return level ? level->losses : -1;
}

void CPlayerManager::OpenAllLevels() {
  CPlayer* player = Current();
  if (!player) return;
  for (SLevelProgress& level : player->levels) level.open = true;
}

int32_t CPlayerManager::GetCurrentIslandId() const {
  const CPlayer* player = Current();
  return player ? player->islandId : -1;
}

int32_t CPlayerManager::GetCurrentLevelIndex() const {
  const CPlayer* player = Current();
  return player ? player->levelIndex : -1;
}

void CPlayerManager::SetCurrentIsland(int32_t island) {
  CPlayer* player = Current();
  if (!player) return;
  player->islandId = island;
  // Craft progress is reset only on first reaching an island beyond the furthest one. With
  // maxIslandId 3, going back to 2 keeps the counts and entering 4 clears them. The window is
  // synced last so that it reads the new values.
  if (island > player->maxIslandId) {
    player->craftPartsPlaced = 0;
    player->craftPartsFound = 0;
    player->maxIslandId = island;
    SyncCraftWindow();
  }
}

void CPlayerManager::SetCurrentLocation(int32_t island, int32_t levelIndex) {
  CPlayer* player = Current();
  if (!player) return;
  player->islandId = island;
  player->levelIndex = levelIndex;
  // Raises the furthest island as SetCurrentIsland does, but leaves the craft part counts as they
  // are.
  if (island > player->maxIslandId) {
    player->maxIslandId = island;
    SyncCraftWindow();
  }
}

uint8_t CPlayerManager::GetCursorOption() const {
  const CPlayer* player = Current();
  return player ? player->cursorOption : 0;
}

void CPlayerManager::SetCursorOption(uint8_t option) {
  if (CPlayer* player = Current()) player->cursorOption = option;
}
