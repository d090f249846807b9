// One player profile: the progress of the 60 levels, the item counts, the position on the
// islands, the lives-refill timer, the tutorial and tool-tip flags and the player's options.
// The record reads and writes its save file's contents on a stream (PlayerFile.cpp); which
// files it lives in is the players manager's business.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

// Item ids shared by the game.
const int32_t ITEM_MONEY = 1;
const int32_t ITEM_LIVES = 2;
const int32_t ITEM_STARS = 3;

const int LEVEL_COUNT = 60;
// The save file version this build writes.
const int32_t PLAYER_FILE_VERSION = 10;

struct SLevelProgress {
  int32_t stars = 0;
  int32_t bestScore = 0;
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t extraValue = 0;
  bool open = false;
  bool craftStepGranted = false;
  int32_t totalSeconds = 0;
  float averageSeconds = 0.0f;
};

class CPlayer {
 public:
  // A default record: level 1 open, the default item counts, the creation time now.
  CPlayer();

  // Writes the save file's contents at the stream's position 0. False when a write or seek
  // failed (the rest is not written) and when the record has no name.
  bool Write(FILE* stream) const;
  // Reads a save file into this record, which must be freshly built. 1 when read, 0 when the
  // file is damaged or cut short; the record then holds what was read so far and is of no use.
  // The name does not come from the file.
  int Read(FILE* stream);

  // One frame of play: play time, and the lives timer while lives are below the maximum.
  void Tick(float dt);
  // Lives come back for `elapsed` seconds away (now minus the time the game left).
  void RefillLivesForTimeAway(int64_t elapsed);
  // Adds the seconds of one play to the level (0-based index) and recomputes its average.
  void AddLevelPlayTime(int levelIndex, int32_t seconds);

  std::wstring name;
  SLevelProgress levels[LEVEL_COUNT];
  std::map<int32_t, int32_t> items;
  std::map<int32_t, bool> itemFlags;
  std::map<int32_t, bool> tipShown;
  int32_t craftPartsFound = 0;
  int32_t craftPartsPlaced = 0;
  int32_t islandId = 1;
  int32_t levelIndex = 0;
  int32_t lastSceneId = 0;
  int32_t maxIslandId = 1;
  int32_t maxLives = 5;
  float lifePeriod = 600.0f;
  float lifeTimeLeft = 600.0f;
  bool selected = false;
  // Successful saves since the record was built or loaded, modulo 11; not stored.
  int32_t saveCounter = 0;
  int32_t displayWidth = 0;
  int32_t finishCount = 0;
  int32_t displayHeight = 0;
  float soundVolume = 1.0f;
  float ambienceVolume = 1.0f;
  float musicVolume = 1.0f;
  uint8_t cursorOption = 0;
  uint8_t fullScreen = 1;
  uint8_t tutorialDone = 0;
  int32_t extraInt = 0;
  uint8_t introSeen = 0;
  int32_t createdTime = 0;
  float playTime = 0.0f;
  uint8_t extraFlag = 0;
  // The island whose crafted object the crafting steps count for; not stored.
  int32_t craftIsland = 1;

 private:
  // Tells the map panel the current lives count.
  void ShowLives() const;
};
