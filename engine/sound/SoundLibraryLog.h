// Where the sound libraries' own messages go. On a machine without a sound card the OpenAL
// library and the ALSA library below it write their attempts to open a device to standard
// error, which a player takes for faults of the game. Called once at the start of the process,
// before any sound device is opened: ALSA's messages become information lines of the sound log.
// (The OpenAL library's own log level is an environment setting, ALSOFT_LOGLEVEL, which the
// program sets where it shapes its environment.)
#pragma once

namespace zelsound {

void RouteSoundLibraryMessages();

}  // namespace zelsound
