// The islands with their levels. Until the island data load, no island has levels: there is
// no current level, and entering the game for a player has nothing to refresh.
#pragma once

#include <cstdint>
#include <map>

class CIslandsInfoManager {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CIslandsInfoManager* GetInstance();
  static void DestroyInstance();

  // The id of the current level of the island, -1 when the island has none.
  int32_t GetCurrentLevelId(int32_t islandId) const;
  // Makes the level current on the island (its deck comes with the island data).
  void SetCurrentLevel(int32_t islandId, int32_t levelId);
  // Opens every level of the current player's island.
  void OpenAllIslandLevels();
  // Chooses the selected player's first scene and refreshes the island maps.
  void EnterGameForCurrentPlayer();

 private:
  CIslandsInfoManager() = default;
  std::map<int32_t, int32_t> m_currentLevels;
};
