// Shared by the player tests: a byte writer for player files that knows the layout on its own
// (so the game's writer and reader are checked against it), and a fixture with a scratch save
// root and a fresh players manager.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

class CPlayerManager;

namespace play_test {

// The fields of one player file as the test wants them written.
struct SFileFields {
  int32_t version = 10;
  int32_t islandId = 1;
  int32_t maxIslandId = 1;
  int32_t levelIndex = 0;
  int32_t levelCount = 1;
  // Written as the size field; -1: the real length.
  int32_t storedSize = -1;
  // Seconds since 1970; 0: now.
  int64_t saveTime = 0;
  float lifeTimeLeft = 600.0f;
  int32_t lives = 5;
  // Kept in the finish counter: tells which save a file holds.
  int32_t marker = 0;
  uint8_t selected = 0;
  uint8_t tutorialDone = 1;
  int32_t createdTime = 12345;
  float playTime = 0.0f;
  // Each level record's average time.
  float averageSeconds = 0.0f;
  float soundVolume = 1.0f;
  float ambienceVolume = 1.0f;
  float musicVolume = 1.0f;
  // The default ids with their counts (lives from `lives`).
  std::vector<std::pair<int32_t, int32_t>> Items() const;
};

// The file's bytes; `cutTo` shortens them.
std::string FileBytes(const SFileFields& layout, size_t cutTo = std::string::npos);
// The same with the level-record count field replaced (records written: min(count, 60)).
std::string FileBytesWithLevelField(const SFileFields& layout, int32_t levelField);

// A counted string as the journal holds it.
std::string JournalBytes(const std::u16string& text);

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh manager over the same folder (the old one goes with its records).
  void Restart();
  // Path of a file in the players' folder.
  std::string SavePath(const std::string& name) const;
  // The names in the players' folder.
  std::set<std::string> SaveFiles() const;
  // Writes the profile's three files (a negative marker leaves that file out).
  void WriteProfile(const std::string& name, int mainMarker, int saveMarker, int readBackMarker);
  // The finish counter a file holds (its marker), -1 when the file is missing or short.
  int MarkerOf(const std::string& name) const;

  std::unique_ptr<moru_test::CScratchDir> m_root;
  std::string m_saveRoot;
  CPlayerManager* m_players = nullptr;
};

// The offset of the finish counter in a file with N level records and 11 items.
size_t MarkerOffset(int levelCount);

}  // namespace play_test
