// The random draws of the particle engine. Every draw goes through these, over the engine's
// generator (zel::Rand, 0..32767), so a scripted generator fixes every particle's values.
#pragma once

namespace ParticleEngine {

// 0 without drawing when a and b are both 0; else a + (b - a) * rand() / 32767, in single
// precision.
float RandomRange(float a, float b);
// rand() / 32767.
float RandomUnit();
// 0 without drawing when a and b are both 0; else a + rand() mod (b - a), b itself never
// reached. The difference is taken in 64 bits, so no pair of ints overflows (a result beyond
// int, from a range given upside down, is saturated); a and b equal (and not 0) draw once and
// give a.
int RandomRangeInt(int a, int b);
// True when rand() is odd.
bool RandomCoin();

}  // namespace ParticleEngine
