// The engine's random generator. Game code computes Rand() / 32767 and relies on the range
// 0..32767, so this is the classic linear congruential generator with that range rather than
// the C library's (whose range is far larger here).
#pragma once

#include <cstdint>

#define ZEL_RAND_MAX 32767

namespace zel {

// Seeds the generator (where the C runtime's srand would be called).
void SRand(uint32_t seed);
// Next value in 0..32767.
int Rand();

// Scripts the generator, for tests: while a source is set, Rand() answers source(user), which
// must lie in 0..32767, and the generator's own state stays where it is. A null source gives
// the generator back.
typedef int (*RandSource)(void* user);
void SetRandSource(RandSource source, void* user);

}  // namespace zel
