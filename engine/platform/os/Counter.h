// High-resolution counter: the engine's one source of time.
// The counter runs from a steady clock in nanoseconds. Tests replace the source with a clock of
// their own (SetCounterSource), so nothing in the engine has to sleep to see time pass.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelos {

// Ticks per second of the counter (never 0).
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// The counter's current reading.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
// Milliseconds since an arbitrary start, from the same source.
DWORD GetTickCount();

// A replacement source: returns the reading in ticks; `frequency` ticks make a second.
typedef int64_t (*CounterSource)(void* context);
// Installs a replacement source (null restores the steady clock). Not thread-safe: tests set it
// before the objects that read it are used.
void SetCounterSource(CounterSource source, void* context, int64_t frequency);

// Sleeps the calling thread (the real clock, whatever the source).
void Sleep(DWORD milliseconds);

}  // namespace zelos
