// Feeds arbitrary bytes to the player save file readers: the header test and the record
// reader as a player file, and the journal reader as a journal. A record that reads is written
// back and read again: the two writes must hold the same bytes (but for the save time).
// With MORU_FUZZ_WRITE_SEEDS=FOLDER the program instead saves a few profiles through the players
// manager into FOLDER/save (the seeds scripts/fuzz-seeds.sh takes) and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "progress/PlayerManager.h"
#include "progress/PlayerSaves.h"

namespace {

FILE* OpenBytes(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer; a one-byte buffer read with a size of 0 stands in.
  static uint8_t empty = 0;
  return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fmemopen(&empty, 1, "rb");
}

// The record's file bytes, empty when it cannot be written.
std::string Written(const CPlayer& player) {
  std::vector<char> buffer(1 << 16);
  FILE* stream = fmemopen(buffer.data(), buffer.size(), "w+b");
  if (!stream) return std::string();
  const bool written = player.Write(stream);
  const long size = std::ftell(stream);
  std::fclose(stream);
  if (!written || size < 28) std::abort();
  std::string bytes(buffer.data(), static_cast<size_t>(size));
  std::memset(&bytes[24], 0, 4);
  return bytes;
}

// Three profiles as play leaves them: a new one, one some levels and islands on, one at the end
// of the game; the journal as a load writes it.
bool WriteSeeds(const char* folder) {
  const std::string root(folder);
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(std::wstring(root.begin(), root.end()).c_str());
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return false;
  for (const wchar_t* name : {L"New", L"Kite", L"Nara"}) players->CreatePlayer(name);
  if (players->GetPlayerCount() != 3) return false;
  CPlayer& kite = *players->GetPlayer(1);
  kite.islandId = kite.maxIslandId = 2;
  kite.levelIndex = 3;
  kite.lastSceneId = 2;
  for (int i = 0; i < 9; ++i) {
    kite.levels[i].open = true;
    kite.levels[i].stars = i % 4;
    kite.levels[i].wins = i;
    kite.levels[i].losses = 2 * i;
    kite.levels[i].bestScore = 150 * i;
  }
  kite.items[ITEM_LIVES] = 2;
  kite.tutorialDone = 1;
  kite.tipShown[2] = true;
  players->SavePlayer(kite);
  CPlayer& nara = *players->GetPlayer(2);
  nara.islandId = nara.maxIslandId = 5;
  nara.levelIndex = 11;
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    nara.levels[i].open = true;
    nara.levels[i].stars = 3;
    nara.levels[i].totalSeconds = 60 * i;
    nara.levels[i].averageSeconds = 30.5f;
  }
  nara.items[ITEM_STARS] = 180;
  nara.itemFlags[101] = true;
  nara.playTime = 7200.0f;
  nara.extraFlag = 1;
  players->SavePlayer(nara);
  const std::wstring save = std::wstring(root.begin(), root.end()) + L"/save/";
  const bool journal = WriteJournalSaveBackup(save + L"last_operation.idat", save + L"Kite.dat");
  CPlayerManager::DestroyInstance();
  return journal;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("MORU_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder) ? 0 : 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* stream = OpenBytes(data, size)) {
    if (size == 0) std::fseek(stream, 0, SEEK_SET);
    if (CPlayerManager::CheckFileHeader(stream) && std::ftell(stream) != 0) std::abort();
    std::fclose(stream);
  }
  if (size > 0) {
    if (FILE* stream = OpenBytes(data, size)) {
      CPlayer player;
      const int read = player.Read(stream);
      std::fclose(stream);
      if (read == 1) {
        player.name = L"Fuzz";
        // At full lives the reader adds no lives for the time away, so a second read gives
        // back the same record.
        if (player.items[ITEM_LIVES] < player.maxLives) player.items[ITEM_LIVES] = player.maxLives;
        const std::string first = Written(player);
        FILE* again = fmemopen(const_cast<char*>(first.data()), first.size(), "rb");
        CPlayer copy;
        if (!again || copy.Read(again) != 1) std::abort();
        std::fclose(again);
        copy.name = L"Fuzz";
        if (Written(copy) != first) std::abort();
      }
    }
    if (FILE* stream = OpenBytes(data, size)) {
      std::wstring name = L"before";
      const int length = ReadJournalName(stream, name);
      if (length < -1 || length > 199 || (length >= 0 && name.size() != static_cast<size_t>(length)) ||
          (length < 0 && name != L"before")) {
        std::abort();
      }
      std::fclose(stream);
    }
  }
  return 0;
}
