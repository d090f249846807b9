/*
 * Reads, logs and clears OpenAL errors and turns their texts into wide strings for the log.
 */
#include "sound/SoundDefineWinPC.h"

#include "core/DebugLog.h"
#include "platform/os/Utf8.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\WinPC\\SoundDefineWinPC";
const int kTextSize = 2000;
wchar_t g_errorText[kTextSize];

// Both text functions share this one buffer, so a returned text lasts only until the next call.
// Null gives an empty text.
const wchar_t* Widen(const ALchar* text) {
  g_errorText[0] = 0;
  if (text) zel::Utf8ToWide(text, g_errorText, kTextSize);
  return g_errorText;
}
}  // namespace

// Reading the error also clears it, so a second check does not see it again.
bool CheckALError(const wchar_t* text) {
  const ALenum code = alGetError();
  if (code == AL_NO_ERROR) return false;
  ZEL_LOG_INFO("S", kSource, L"%ls alError = %i", text, int(code));
  return true;
}

void ClearALError() { alGetError(); }

const wchar_t* GetALErrorText(ALenum code) { return Widen(alGetString(code)); }

const wchar_t* GetALCErrorText(ALCdevice* device, ALCenum code) { return Widen(alcGetString(device, code)); }

}  // namespace zelsound
