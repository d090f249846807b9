/*
 * Gives the engine its high-resolution counter, millisecond ticks and sleep from the standard
 * clock. SetCounterSource can put another source behind the counter and ticks, while Sleep still
 * waits in real time.
 */
#include "platform/os/Counter.h"

#include <chrono>
#include <thread>

namespace zelos {

namespace {

CounterSource g_source = nullptr;
void* g_context = nullptr;
int64_t g_frequency = 1000000000;

int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t Reading() { return g_source ? g_source(g_context) : SteadyNanoseconds(); }

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = g_source ? g_frequency : 1000000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (!counter) return FALSE;
  counter->QuadPart = Reading();
  return TRUE;
}

// 2,500,000,000 at the default frequency gives 2500. Going through int64_t makes the DWORD wrap
// after about 49.7 days.
DWORD GetTickCount() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<DWORD>(static_cast<int64_t>(static_cast<double>(c.QuadPart) * 1000.0 /
                                                 static_cast<double>(f.QuadPart)));
}

// A null source returns to the steady clock. The frequency is kept at 1 or more because
// GetTickCount divides by it.
void SetCounterSource(CounterSource source, void* context, int64_t frequency) {
  g_source = source;
  g_context = context;
  g_frequency = frequency > 0 ? frequency : 1;
}

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zelos
