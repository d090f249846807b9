/*
 * Steps a shared 32-bit state without a lock and returns 15 of its upper bits; from seed 1 the
 * first state is 2745024 and the result 41.
 */
#include "core/Random.h"

#include <atomic>

namespace zel {

namespace {
std::atomic<uint32_t> g_state{1};
std::atomic<RandSource> g_source{nullptr};
std::atomic<void*> g_sourceUser{nullptr};
}  // namespace

void SRand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int Rand() {
  if (RandSource source = g_source.load(std::memory_order_acquire))
    return source(g_sourceUser.load(std::memory_order_relaxed));
  uint32_t state = g_state.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    // A failed exchange reloads `state`, so the step is computed again from the newer value.
    next = state * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void SetRandSource(RandSource source, void* user) {
  g_sourceUser.store(user, std::memory_order_relaxed);
  // Released after the user pointer, so a Rand that sees this source also sees its user.
  g_source.store(source, std::memory_order_release);
}

}  // namespace zel
