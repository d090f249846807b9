// The game windows' sounds: a named entry of the game's sound table played once (0.0 and true),
// or stopped. Every request is also handed to the listener, when one is set (test programs
// without a sound device record them there).
#pragma once

#include <string>

namespace Interface {

void PlayWindowSound(const std::wstring& name);
void StopWindowSound(const std::wstring& name);
// The listener sees each name played ('+' before it) or stopped ('-'); null: none.
void SetWindowSoundListener(void (*listener)(const std::wstring& request));

}  // namespace Interface
