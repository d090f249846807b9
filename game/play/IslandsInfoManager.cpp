/*
 * Remembers one current level per island in memory and opens an island's levels in the current
 * player's record.
 */
#include "play/IslandsInfoManager.h"

#include <new>

#include "play/Player.h"
#include "play/PlayerManager.h"

namespace {

CIslandsInfoManager* gIslands = nullptr;

}  // namespace

CIslandsInfoManager* CIslandsInfoManager::GetInstance() {
  if (!gIslands) gIslands = new (std::nothrow) CIslandsInfoManager();
  return gIslands;
}

// Resetting the pointer lets a later GetInstance start over with an empty map.
void CIslandsInfoManager::DestroyInstance() {
  delete gIslands;
  gIslands = nullptr;
}

// Uses find because operator[] would insert an entry for an unknown island.
int32_t CIslandsInfoManager::GetCurrentLevelId(int32_t islandId) const {
  const auto found = m_currentLevels.find(islandId);
  return found == m_currentLevels.end() ? -1 : found->second;
}

void CIslandsInfoManager::SetCurrentLevel(int32_t islandId, int32_t levelId) {
  m_currentLevels[islandId] = levelId;
}

void CIslandsInfoManager::OpenAllIslandLevels() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  CPlayer& player = players->GetCurrentPlayer();
  // Twenty levels an island, in level id order.
  const int first = (player.islandId - 1) * 20;
  // Island 2 opens indices 20 to 39; island 0 starts at -20, so the range test skips them all.
  for (int i = first; i < first + 20; ++i) {
    if (i >= 0 && i < LEVEL_COUNT) player.levels[i].open = true;
  }
}

void CIslandsInfoManager::EnterGameForCurrentPlayer() {}
