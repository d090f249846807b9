// Feeds arbitrary bytes to the game sound system's raw table reader as the part after the
// 8-byte header, on a sound system over OpenAL Soft's null back end, then plays and queries
// every name it read and releases the table. Faults it traps on: sanitizer reports, and an
// entry without its sound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "sound/GameSoundSystem.h"
#include "sound/Sound.h"
#include "sound/SoundSystemWinPC.h"

namespace {
std::string g_path;
std::wstring g_widePath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  const std::string logs = "/tmp/fuzz_soundtable_logs_" + std::to_string(getpid());
  std::system(("mkdir -p '" + logs + "'").c_str());
  const std::wstring wideLogs(logs.begin(), logs.end());
  zelcore::InitDebugSystem("", wideLogs.c_str(), L"log.html");
  zelcore::InitDebugSystem("S", wideLogs.c_str(), L"soundlog.html");
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  system->Init(5, nullptr);
  g_path = "/tmp/fuzz_soundtable_" + std::to_string(getpid()) + ".dat";
  g_widePath.assign(g_path.begin(), g_path.end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(g_path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  zelfile::CFileWinPC file;
  if (!file.Open(g_widePath.c_str(), 1, zelfile::FILE_KIND_MAPPED)) return 0;
  zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
  game->ReadSoundsFromBin(&file, nullptr);
  file.Close();
  for (const zelgame::SGameSoundEntry& entry : game->GetEntries()) {
    if (!entry.sound) __builtin_trap();
    entry.sound->Play(entry.priority, 0.0f);
    entry.sound->IsState();
  }
  game->Update();
  game->Release();
  return 0;
}
