#include "sound/SoundLibraryLog.h"

#include <cstdarg>
#include <cstdio>

#include "core/DebugLog.h"
#include "platform/os/SystemLibrary.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundLibraryLog";

// ALSA's error handler: the place of the message, the error number, a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaMessage(const char* file, int line, const char*, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  ZEL_LOG_INFO("S", kSource, L"ALSA (%hs:%d): %hs", file ? file : "", line, text);
}
}  // namespace

void RouteSoundLibraryMessages() {
  // The OpenAL library loads ALSA itself when it looks for a device; the handler set here is the
  // one that library instance uses. The library stays loaded for the process.
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(
          zelos::FindSystemFunction("libasound.so.2", "snd_lib_error_set_handler")))
    set(AlsaMessage);
}

}  // namespace zelsound
