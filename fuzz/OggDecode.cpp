// Feeds arbitrary bytes as an ".ogg" file to both Ogg decoders: the whole-buffer loader, and the
// stream reading block after block (rewinding once), on OpenAL Soft's null back end. Seed the
// corpus with the Ogg files of scripts/make-sound-fixtures.sh. Faults it traps on: sanitizer
// reports, a stream that hands out more blocks than it has buffers, and a hang (libFuzzer's
// time-out).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DebugLog.h"
#include "sound/SoundBufferStreamWinPC.h"
#include "sound/SoundBufferWinPC.h"
#include "sound/SoundSystemWinPC.h"

namespace {
std::string g_path;
std::wstring g_widePath;
}  // namespace

// libvorbisfile itself leaks a few bytes on some damaged headers (ov_fopen alone shows it), so
// leak reports would only name the library.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  const std::string logs = "/tmp/fuzz_oggdecode_logs_" + std::to_string(getpid());
  std::system(("mkdir -p '" + logs + "'").c_str());
  const std::wstring wideLogs(logs.begin(), logs.end());
  zelcore::InitDebugSystem("", wideLogs.c_str(), L"log.html");
  zelcore::InitDebugSystem("S", wideLogs.c_str(), L"soundlog.html");
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  system->Init(5, nullptr);
  g_path = "/tmp/fuzz_oggdecode_" + std::to_string(getpid()) + ".ogg";
  g_widePath.assign(g_path.begin(), g_path.end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(g_path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  {
    zelsound::CSoundBufferWinPC buffer;
    if (buffer.Load(g_widePath.c_str())) buffer.DelRef();
    buffer.Release();
  }
  zelsound::CSoundBufferStreamWinPC stream;
  if (!stream.Load(g_widePath.c_str())) __builtin_trap();
  for (int pass = 0; pass < 2; ++pass) {
    int filled = 0;
    for (int block = 0; block < 8; ++block) {
      uint32_t name = 0;
      const int32_t result = stream.ReadBlock(name);
      if (result == zelsound::CSoundBufferStreamWinPC::READ_FILLED) {
        if (++filled > zelsound::CSoundBufferStreamWinPC::kNumBuffers) __builtin_trap();
        continue;
      }
      if (result != zelsound::CSoundBufferStreamWinPC::READ_NO_FREE_BUFFER) break;
      stream.SetAllBuffersFree();
      filled = 0;
    }
    if (!stream.GoToBegin()) break;
  }
  stream.CloseStream();
  stream.DeleteBuffers();
  return 0;
}
