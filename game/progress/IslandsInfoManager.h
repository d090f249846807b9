// The islands with their levels, read from "Data\Info\IslandsInfo.xml" at game start: every
// island's map and level scenes, its levels (one loaded table each, owned here), its craft steps
// and its card back; for every island the level being played and the deck chosen for it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "table/Zadezuved.h"

struct SIslandStep {
  int32_t levelId = 0;
  int32_t id = 0;
  std::wstring soundName;
  std::vector<std::wstring> modelNames;
};

struct SIslandInfo {
  std::map<int32_t, CZadezuved> tables;
  std::vector<int32_t> levelIds;
  std::vector<SIslandStep> steps;
  std::wstring name;
  std::map<std::wstring, int32_t> startModels;
  int32_t id = -1;
  int32_t localMapId = -1;
  int32_t gameSceneId = -1;
  int32_t currentLevelId = -1;
  int32_t deckIndex = 0;
};

class CIslandsInfoManager {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CIslandsInfoManager* GetInstance();
  // Releases every table's models and the card model cache, then the islands.
  static void DestroyInstance();

  // Reads the islands file and loads every level's table; false when the file cannot be read.
  bool Load();
  // Makes the level current on the island and chooses its deck.
  void SetCurrentLevel(int32_t islandId, int32_t levelId);
  void ChooseRandomDeck(int32_t islandId);
  // Chooses the selected player's first scene and refreshes the island maps.
  void EnterGameForCurrentPlayer();
  // Puts every island back on its first level.
  void UpdateLocalMapLocks();
  // Fits the current player's table to the screen again.
  void ReInitCurrentTable();
  // Opens every level of the current player's island.
  void OpenAllIslandLevels();

  CZadezuved* GetCurrentTable(int32_t islandId);
  int32_t GetCurrentLevelId(int32_t islandId) const;
  int32_t GetCurrentDeckIndex(int32_t islandId) const;
  int32_t GetCurrentDeckWinProbability(int32_t islandId);
  int32_t GetLevelId(int32_t islandId, int32_t n) const;
  int32_t GetLevelCount(int32_t islandId) const;
  int32_t GetGameSceneId(int32_t islandId) const;
  int32_t GetLocalMapId(int32_t islandId) const;
  std::wstring GetIslandName(int32_t islandId) const;
  void FillModelVisibility(std::map<std::wstring, int32_t>& out, int32_t islandId) const;
  // n < 1: the start models shown, in name order; 1..steps: step n's models.
  void GetStepModelNames(std::vector<std::wstring>& out, int32_t islandId, int32_t n) const;
  // The sound of the step at index n counted from 0.
  std::wstring GetStepSoundName(int32_t islandId, int32_t n) const;
  // The Id of the first step granted by the level, -1 when none is.
  int32_t GetStepIndexByLevel(int32_t islandId, int32_t levelId) const;

  // Whether the island's map stays locked for the current player.
  bool IsLocalMapLocked(int32_t islandId) const;
  int32_t GetOpeningPosition() const { return m_openingPosition; }
  // The position in the island's level list of the level the island map opens next; -1: none.
  void SetOpeningPosition(int32_t position) { m_openingPosition = position; }

 private:
  CIslandsInfoManager() = default;
  ~CIslandsInfoManager();
  const SIslandInfo* Find(int32_t islandId) const;
  SIslandInfo* Find(int32_t islandId);
  bool FirstLevelOpen(const SIslandInfo& island) const;

  std::map<int32_t, SIslandInfo> m_islands;
  int32_t m_lastPickPosition = -1;
  int32_t m_lastPickDeck = -1;
  int32_t m_retryCount = -1;
  int32_t m_openingPosition = -1;
};
