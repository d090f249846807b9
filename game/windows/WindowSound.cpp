/*
 * Tells the optional listener of each request first, then passes it on only if the game's sound
 * system already exists; asking for the instance without that check is avoided, so a program
 * without sound can still call these.
 */
#include "windows/WindowSound.h"

#include "sound/GameSoundSystem.h"

namespace Interface {

namespace {
void (*gListener)(const std::wstring&) = nullptr;
}  // namespace

void PlayWindowSound(const std::wstring& name) {
  if (gListener) gListener(L"+" + name);
  if (zelgame::GlobalGameSoundSystemExists())
    zelgame::CGlobalGameSoundSystemGetInstance()->Play(name.c_str(), 0.0f, true);
}

void StopWindowSound(const std::wstring& name) {
  if (gListener) gListener(L"-" + name);
  if (zelgame::GlobalGameSoundSystemExists())
    zelgame::CGlobalGameSoundSystemGetInstance()->Stop(name.c_str(), 0.0f);
}

void SetWindowSoundListener(void (*listener)(const std::wstring& request)) { gListener = listener; }

}  // namespace Interface
