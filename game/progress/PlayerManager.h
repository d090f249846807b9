// The players manager: owns every player profile, knows the current one, and offers the
// operations through which the game reads and changes the current profile. Callers ask it each
// time and keep no profile pointer across frames.
//
// Each profile lives in the players' folder ("save" under the save root) as the files
// name + ".dat" (the main file), + ".dat.olds" (the copy made after every save) and
// + ".dat.oldr" (the last copy proven readable), with one journal for the folder while the
// profiles load (PlayerSaves.cpp). A name is a file name: one holding a separator, a zero, a
// unit outside UTF-16, or too long for the longest of its files is refused.
//
// Main thread only; no locks. The folder is never made current: every path is joined from the
// save root.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "progress/Player.h"

class CPlayerManager {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CPlayerManager* GetInstance();
  // Deletes the manager with every record.
  static void DestroyInstance();

  // The localised name of a new default player: the text manager's "default_player_name" in
  // the group "default" (empty while no text file gives it; a player with an empty name is
  // never saved).
  static std::wstring GetDefaultPlayerName();
  // True when the name can name a profile's files (see the top of this file).
  static bool IsValidPlayerName(const std::wstring& name);

  // Profiles.
  bool LoadPlayers();
  CPlayer& GetCurrentPlayer();
  void CreatePlayer(const std::wstring& name);
  bool PlayerExists(const std::wstring& name) const;
  void SelectPlayer(const std::wstring& name);
  void DeletePlayer(const std::wstring& name);
  void FillUserMenu() const;
  std::wstring GetCurrentPlayerName() const;
  void SaveCurrentPlayer();
  int GetPlayerCount() const { return static_cast<int>(players.size()); }
  // The record at `index` in list order; null when out of range.
  CPlayer* GetPlayer(int index);
  int GetCurrentIndex() const { return current; }

  // Items and lives.
  int32_t GetItemCount(int32_t itemId) const;
  void AddItemCount(int32_t itemId, int32_t delta);
  void SpendItem(int32_t itemId, int32_t amount);
  void SetItemFlag(int32_t itemId);
  void TakeLife();
  void AddLife();
  float GetLifeTimeLeft() const;
  void Update(float dt);
  void RememberPauseTime();
  void ApplyPauseTime();

  // Levels (ids 1 to 60).
  bool IsLevelOpen(int levelId) const;
  void SetLevelOpen(int levelId, bool open);
  int32_t GetLevelStars(int levelId) const;
  int32_t GetLevelBestScore(int levelId) const;
  void SetLevelBestScore(int levelId, int32_t score);
  void AddLevelStars(int levelId, int32_t stars);
  void CountLevelResult(int levelId, bool won);
  int32_t GetTotalStars() const;
  int32_t GetCurrentLevelWins() const;
  int32_t GetCurrentLevelLosses() const;
  void OpenAllLevels();

  // Position and options.
  int32_t GetCurrentIslandId() const;
  int32_t GetCurrentLevelIndex() const;
  void SetCurrentIsland(int32_t island);
  void SetCurrentLocation(int32_t island, int32_t levelIndex);
  uint8_t GetCursorOption() const;
  void SetCursorOption(uint8_t option);

  // Save files (PlayerSaves.cpp).
  // The size test of a file open for reading; leaves the stream at offset 0 when it passes.
  static bool CheckFileHeader(FILE* stream);
  // Opens the exact file and runs the size test; false when it cannot be opened.
  static bool CheckFile(const std::wstring& path);
  // 1 when the exact file was read into the record, 0 when it cannot be opened or read.
  static int ReadPlayerFile(CPlayer& record, const std::wstring& path);
  void SavePlayer(CPlayer& record);
  void LoadAllPlayers();
  void DeletePlayerFiles(const std::wstring& name);
  void PrepareSaveFolder();
  // The players' folder with a trailing '/', empty while it is not made.
  std::wstring GetPlayersFolder() const;
  // Sets `pauseTime` (seconds since 1970); for the away refill.
  void SetPauseTime(int32_t seconds) { pauseTime = seconds; }

 private:
  CPlayerManager() = default;
  // The current record, null when `current` is out of range.
  CPlayer* Current();
  const CPlayer* Current() const;
  // The record of a level id of the current player, null when either is out of range.
  SLevelProgress* Level(int levelId);
  const SLevelProgress* Level(int levelId) const;
  void ShowLives() const;
  void SyncCraftWindow() const;
  // Reads one profile's files through the recovery chain; `last` is the journal's text.
  void LoadProfile(const std::wstring& folder, const std::wstring& fileName,
                   const std::wstring& last);

  std::vector<CPlayer> players;
  int32_t current = 0;
  int32_t pauseTime = 0;
  std::wstring saveFolder;
};
