#include "core/Random.h"

#include <atomic>

namespace zel {

namespace {
std::atomic<uint32_t> g_state{1};
}

void SRand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int Rand() {
  uint32_t state = g_state.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = state * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

}  // namespace zel
