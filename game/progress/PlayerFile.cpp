// The contents of a player's save file (version 10 and the older layouts it reads).
//
// Fields the game adds to or looks up by are checked where they are read: a version outside 1 to
// 10 refuses the file (the load goes on to its backups); an island outside 1 to 99 (the island
// maps' scene ids), the current one or the highest reached, is reset to island 1, and a level
// position outside the 60 levels to 0, each with a line, and the rest of the file is kept.
#include "progress/Player.h"

#include <ctime>

#include "core/DebugLog.h"
#include "progress/FileFields.h"

using zelplay::ReadField;
using zelplay::WriteField;

namespace {

// Ends the function with a failure as soon as one field fails.
#define ZEL_PUT(value) \
  if (!WriteField(stream, value)) return false
#define ZEL_GET(value) \
  if (!ReadField(stream, value)) return 0

const wchar_t kSource[] = L"..\\Source\\Game\\Player";
const int32_t kLastIslandId = 99;

// A field outside [low, high] takes `reset`, with a line naming it.
void ResetOutside(int32_t& field, int32_t low, int32_t high, int32_t reset, const wchar_t* name) {
  if (field >= low && field <= high) return;
  ZEL_LOG_WARNING("", kSource, L"Player file: %ls %d is outside %d to %d: reset to %d", name, field, low, high, reset);
  field = reset;
}

// A float outside [low, high], NaN and the infinities among them, takes `reset`, with a line
// naming it.
void ResetOutside(float& field, float low, float high, float reset, const wchar_t* name) {
  if (field >= low && field <= high) return;
  ZEL_LOG_WARNING("", kSource, L"Player file: %ls %g is outside %g to %g: reset to %g", name, double(field), double(low),
                  double(high), double(reset));
  field = reset;
}

// The longest lives countdown a save holds: a day.
const float kMaxLivesTimer = 86400.0f;
// The longest a level's average time can be: a day.
const float kMaxLevelSeconds = 86400.0f;
// The longest play time a save holds: a hundred years.
const float kMaxPlaySeconds = 3.2e9f;

int32_t OpenLevelCount(const SLevelProgress* levels) {
  int32_t count = 0;
  while (count < LEVEL_COUNT && levels[count].open) ++count;
  return count < 1 ? 1 : count;
}

}  // namespace

bool CPlayer::Write(FILE* stream) const {
  if (!stream || name.empty()) return false;
  ZEL_PUT(PLAYER_FILE_VERSION);
  ZEL_PUT(int32_t(0));
  ZEL_PUT(islandId);
  ZEL_PUT(lastSceneId);
  ZEL_PUT(maxIslandId);
  ZEL_PUT(levelIndex);
  ZEL_PUT(static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr))));
  ZEL_PUT(lifeTimeLeft);
  const int32_t levelCount = OpenLevelCount(levels);
  ZEL_PUT(levelCount);
  for (int32_t i = 0; i < levelCount; ++i) {
    const SLevelProgress& level = levels[i];
    ZEL_PUT(level.stars);
    ZEL_PUT(level.wins);
    ZEL_PUT(level.losses);
    ZEL_PUT(level.extraValue);
    ZEL_PUT(level.stars);
    ZEL_PUT(level.bestScore);
    ZEL_PUT(level.craftStepGranted);
    ZEL_PUT(level.totalSeconds);
    ZEL_PUT(level.averageSeconds);
  }
  ZEL_PUT(static_cast<int32_t>(items.size()));
  for (const auto& item : items) {
    ZEL_PUT(item.first);
    ZEL_PUT(item.second);
  }
  ZEL_PUT(cursorOption);
  ZEL_PUT(fullScreen);
  ZEL_PUT(displayWidth);
  ZEL_PUT(displayHeight);
  ZEL_PUT(soundVolume);
  ZEL_PUT(ambienceVolume);
  ZEL_PUT(musicVolume);
  ZEL_PUT(finishCount);
  ZEL_PUT(selected);
  ZEL_PUT(craftPartsFound);
  ZEL_PUT(craftPartsPlaced);
  ZEL_PUT(introSeen);
  ZEL_PUT(tutorialDone);
  ZEL_PUT(extraInt);
  ZEL_PUT(createdTime);
  // One flag for every item pair: the reader takes as many flag pairs as item pairs.
  for (const auto& item : items) {
    const auto flag = itemFlags.find(item.first);
    ZEL_PUT(item.first);
    ZEL_PUT(flag != itemFlags.end() && flag->second);
  }
  ZEL_PUT(static_cast<int32_t>(tipShown.size()));
  for (const auto& tip : tipShown) {
    ZEL_PUT(tip.first);
    ZEL_PUT(tip.second);
  }
  ZEL_PUT(playTime);
  ZEL_PUT(extraFlag);
  const long size = std::ftell(stream);
  if (size < 0 || size > INT32_MAX || std::fseek(stream, 4, SEEK_SET) != 0) return false;
  ZEL_PUT(static_cast<int32_t>(size));
  return std::fseek(stream, 0, SEEK_END) == 0;
}

int CPlayer::Read(FILE* stream) {
  long size = 0;
  if (!stream || !zelplay::StreamSize(stream, size) || size == 0) return 0;
  int32_t version = 0;
  int32_t storedSize = 0;
  ZEL_GET(version);
  ZEL_GET(storedSize);
  if (storedSize != size) return 0;
  if (version < 1 || version > PLAYER_FILE_VERSION) {
    ZEL_LOG_ERROR("", kSource, L"Player file: version %d refused (1 to %d are read)", version, PLAYER_FILE_VERSION);
    return 0;
  }
  int32_t saveTime = 0;
  ZEL_GET(islandId);
  ZEL_GET(lastSceneId);
  ZEL_GET(maxIslandId);
  ZEL_GET(levelIndex);
  ResetOutside(islandId, 1, kLastIslandId, 1, L"island");
  ResetOutside(maxIslandId, 1, kLastIslandId, 1, L"highest island");
  ResetOutside(levelIndex, 0, LEVEL_COUNT - 1, 0, L"level position");
  ZEL_GET(saveTime);
  ZEL_GET(lifeTimeLeft);
  // A clock set backwards lengthens the wait past one period, so the game itself writes timers
  // above it: a day is the bound.
  ResetOutside(lifeTimeLeft, 0.0f, kMaxLivesTimer, lifePeriod, L"lives timer");
  int32_t levelCount = 0;
  ZEL_GET(levelCount);
  // More records than levels cannot be a file this game wrote.
  if (levelCount < 0 || levelCount > LEVEL_COUNT) return 0;
  for (int32_t i = 0; i < levelCount; ++i) {
    SLevelProgress& level = levels[i];
    ZEL_GET(level.stars);
    ZEL_GET(level.wins);
    ZEL_GET(level.losses);
    ZEL_GET(level.extraValue);
    ZEL_GET(level.stars);
    ZEL_GET(level.bestScore);
    ZEL_GET(level.craftStepGranted);
    ZEL_GET(level.totalSeconds);
    ZEL_GET(level.averageSeconds);
    ResetOutside(level.averageSeconds, 0.0f, kMaxLevelSeconds, 0.0f, L"level average time");
    level.open = true;
  }
  int32_t itemCount = 0;
  ZEL_GET(itemCount);
  // Each pair takes 8 bytes: a count the file cannot hold is damage, not a long list.
  if (itemCount < 0 || itemCount > size / 8) return 0;
  for (int32_t i = 0; i < itemCount; ++i) {
    int32_t id = 0;
    ZEL_GET(id);
    ZEL_GET(items[id]);
  }
  if (items[ITEM_LIVES] < maxLives) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    RefillLivesForTimeAway(now - static_cast<int64_t>(saveTime));
  }
  ZEL_GET(cursorOption);
  ZEL_GET(fullScreen);
  ZEL_GET(displayWidth);
  ZEL_GET(displayHeight);
  ZEL_GET(soundVolume);
  ZEL_GET(ambienceVolume);
  ZEL_GET(musicVolume);
  ResetOutside(soundVolume, 0.0f, 1.0f, 1.0f, L"sound volume");
  ResetOutside(ambienceVolume, 0.0f, 1.0f, 1.0f, L"ambience volume");
  ResetOutside(musicVolume, 0.0f, 1.0f, 1.0f, L"music volume");
  ZEL_GET(finishCount);
  ZEL_GET(selected);
  ZEL_GET(craftPartsFound);
  ZEL_GET(craftPartsPlaced);
  ZEL_GET(introSeen);
  ZEL_GET(tutorialDone);
  ZEL_GET(extraInt);
  if (version > 6) ZEL_GET(createdTime);
  if (version > 7) {
    for (int32_t i = 0; i < itemCount; ++i) {
      int32_t id = 0;
      ZEL_GET(id);
      ZEL_GET(itemFlags[id]);
    }
  }
  int32_t tipCount = 0;
  ZEL_GET(tipCount);
  if (tipCount < 0 || tipCount > size / 5) return 0;
  for (int32_t i = 0; i < tipCount; ++i) {
    int32_t kind = 0;
    ZEL_GET(kind);
    ZEL_GET(tipShown[kind]);
  }
  if (version > 8) ZEL_GET(playTime);
  ResetOutside(playTime, 0.0f, kMaxPlaySeconds, 0.0f, L"play time");
  if (version > 9) ZEL_GET(extraFlag);
  return 1;
}
