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
#include "support/FuzzInput.h"

namespace {
moru_fuzz::CInputFile g_input("oggdecode", ".ogg");
}  // namespace

// libvorbisfile itself leaks a few bytes on some damaged headers (ov_fopen alone shows it), so
// leak reports would only name the library.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  moru_fuzz::OpenLogs("oggdecode", true);
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  system->Init(5, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_input.Write(data, size)) return 0;
  {
    zelsound::CSoundBufferWinPC buffer;
    if (buffer.Load(g_input.WidePath())) buffer.DelRef();
    buffer.Release();
  }
  zelsound::CSoundBufferStreamWinPC stream;
  if (!stream.Load(g_input.WidePath())) __builtin_trap();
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
