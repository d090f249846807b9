// Feeds arbitrary bytes to the game sound system's raw table reader as the part after the
// 8-byte header, on a sound system over OpenAL Soft's null back end, then plays and queries
// every name it read and releases the table. Faults it traps on: sanitizer reports, and an
// entry without its sound. With MORU_FUZZ_WRITE_SEEDS=FOLDER the program instead writes the
// starter pack's sound table (data/DataUnpack/Sounds/Sounds.xml) in this raw form, as
// FOLDER/pack.dat, and ends.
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
#include "support/FuzzInput.h"

namespace {
moru_fuzz::CInputFile g_input("soundtable", ".dat");
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (const char* folder = std::getenv("MORU_FUZZ_WRITE_SEEDS")) {
    moru_fuzz::OpenLogs("soundtable", true);
    const std::string xml = std::string(MORU_SOURCE_DIR) + "/data/DataUnpack/Sounds/Sounds.xml";
    zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
    FILE* out = std::fopen((std::string(folder) + "/pack.dat").c_str(), "wb");
    const bool read = game->ReadSoundsFromXml(std::wstring(xml.begin(), xml.end()).c_str(), nullptr) == 1;
    const bool written = out && read && !game->GetRecords().empty() && game->WriteSoundsToBin(out);
    if (out) std::fclose(out);
    game->Release();
    std::exit(written ? 0 : 1);
  }
  moru_fuzz::OpenLogs("soundtable", true);
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  system->Init(5, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_input.Write(data, size)) return 0;
  zelfile::CFileWinPC file;
  if (!file.Open(g_input.WidePath(), 1, zelfile::FILE_KIND_MAPPED)) return 0;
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
