// What the OpenAL sound classes share: the OpenAL error check that every buffer and channel
// call is followed by, and the error texts of OpenAL and its device layer.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace zelsound {

// Reads the OpenAL error state; on an error logs "<text> alError = <code>" as information on
// the sound log and returns true.
bool CheckALError(const wchar_t* text);
// Clears the OpenAL error state.
void ClearALError();

// The text of an OpenAL or device error, held in one shared string until the next call.
const wchar_t* GetALErrorText(ALenum code);
const wchar_t* GetALCErrorText(ALCdevice* device, ALCenum code);

}  // namespace zelsound
