// The two sides of a ratio timed in one benchmark: every iteration runs both, in turns whose
// order alternates, so each repetition's ratio divides its own runs and never another
// repetition's. A side returns its seconds, or a negative number when it failed.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

namespace moru_bench {

// The calling thread's processor seconds: what a side costs on a busy machine.
inline double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct SPaired {
  double ours = 0.0, reference = 0.0;
  bool ok = true;
};

template <class Ours, class Reference>
SPaired RunPaired(benchmark::State& state, Ours ours, Reference reference) {
  SPaired sum;
  bool oursFirst = true;
  for (auto _ : state) {
    const double a = oursFirst ? ours() : reference();
    const double b = a < 0.0 ? -1.0 : (oursFirst ? reference() : ours());
    if (a < 0.0 || b < 0.0) {
      sum.ok = false;
      break;
    }
    (oursFirst ? sum.ours : sum.reference) += a;
    (oursFirst ? sum.reference : sum.ours) += b;
    oursFirst = !oursFirst;
  }
  return sum;
}

// The counters "<ours>" and "<reference>" (per iteration, in `scale` units) and "<ratio>".
inline void ReportPaired(benchmark::State& state, const SPaired& pair, const std::string& ours,
                         const std::string& reference, const std::string& ratio, double scale) {
  const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
  state.counters[ours] = pair.ours / n * scale;
  state.counters[reference] = pair.reference / n * scale;
  if (pair.reference > 0.0) state.counters[ratio] = pair.ours / pair.reference;
}

}  // namespace moru_bench
