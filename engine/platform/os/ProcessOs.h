// Process-wide facts and controls for the game program: the program's own path, the user's
// application-data folder, processor affinity of the threads, and the termination signals
// delivered as a close request of the window.
//
// Affinity: on Linux a new thread takes its creator's processor mask, so pinning the main
// thread alone would pin every thread started after it. PinMainThreadToFirstProcessor saves the
// process's mask first; every other thread is given that saved mask back (the engine's threads
// at their start, the threads of outside libraries through ReleaseOtherThreadsAffinity). Where
// a library sizes its pool from its creating thread's mask, the pinned thread makes it inside a
// CUnpinnedScope (UnpinnedScope.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

namespace zelos {

// The full path of the running program (from /proc/self/exe), UTF-16 units; false when it
// cannot be read.
bool GetProgramPath(std::wstring& path);

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. With `create`, missing folders of the path are made. No trailing '/'.
// False when neither variable gives a folder or it cannot be created.
bool GetAppDataFolder(std::wstring& folder, bool create);

// Saves the process's processor mask (the first call only) and restricts the calling thread,
// by its own thread id, to the first processor of that mask. False when the mask cannot be read
// or set.
bool PinMainThreadToFirstProcessor();
// Gives the calling thread the saved process mask; nothing before a thread was pinned or when
// the calling thread is the pinned one.
void ApplySavedAffinityToThisThread();
// Called on the pinned thread, gives it the saved process mask for a while (CUnpinnedScope)
// and counts the open calls; false and nothing on any other thread or before a pin.
bool UnpinPinnedThread();
// Ends one UnpinPinnedThread; the last one pins the thread to the first processor again.
void RepinPinnedThread();
// Gives every thread of the process except the pinned one the saved process mask (threads that
// outside libraries started with the pinned thread's mask). Nothing before a thread was pinned.
void ReleaseOtherThreadsAffinity();
// The processors the given thread (0: the calling one) may run on, as a bit set of at most 64
// processors; 0 when it cannot be read.
uint64_t GetThreadProcessorMask(int threadId);
// The ids of the process's threads.
std::vector<int> GetProcessThreadIds();
// The id of the pinned thread, 0 when none was pinned.
int GetPinnedThreadId();

// From the call on, SIGINT and SIGTERM no longer end the process: each becomes a WM_CLOSE to
// the top-level window, queued by the next message pump.
void DeliverTerminationSignalsAsClose();
// True once when a termination signal arrived since the last call (the pump asks).
bool TakeTerminationSignal();

}  // namespace zelos
