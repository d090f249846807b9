// A loading step that draws nothing against what it cannot do without, in the same run: the
// loading screen's Step (the os layer's message pump, the mouse and keyboard updates, the
// cursor and the window size, the timing record, the logo's advance) against a bare pump of the
// os layer's messages plus one timer read. The game is started from the pack beside the
// program (its loading screen with the starter logos) in a window on the display (Xvfb in the
// scripts). The time source advances one nanosecond a read, so no step is ever due to draw. The
// ratio is the counter "ratio_to_plain" of the step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppSettings.h"
#include "GameStart.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "core/Timer.h"
#include "interface/LoadProgress.h"
#include "platform/os/Counter.h"
#include "platform/os/MessagesOs.h"

namespace {

int64_t g_ticks = 0;
int64_t CreepingClock(void*) { return ++g_ticks; }

double g_plainSecondsPerStep = 0.0;

bool StartGame() {
  static bool started = false;
  static bool ok = false;
  if (started) return ok;
  started = true;
  zelos::SetCounterSource(&CreepingClock, nullptr, 1000000000);
  PrepareProcess();
  ok = CGameApp::GetInstance()->Init(L"gameini.xml", L"Data/Xml/fps.xml") && gLoadProgress;
  return ok;
}

void BM_PlainPumpAndTimer(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("the game did not start");
  zelcore::CTimerWinPC timer;
  double sum = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MSG message;
    while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      zelos::TranslateMessage(&message);
      zelos::DispatchMessageW(&message);
    }
    sum += timer.GetElapsedTime();
  }
  benchmark::DoNotOptimize(sum);
  g_plainSecondsPerStep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
  state.counters["us_per_step"] = g_plainSecondsPerStep * 1e6;
}
BENCHMARK(BM_PlainPumpAndTimer)->Unit(benchmark::kMicrosecond);

void BM_LoadStepDrawingNothing(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("the game did not start");
  bool stepped = true;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) stepped = gLoadProgress->Step(false) && stepped;
  const double perStep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  if (!stepped) state.SkipWithError("a step failed");
  state.counters["us_per_step"] = perStep * 1e6;
  if (g_plainSecondsPerStep > 0.0) state.counters["ratio_to_plain"] = perStep / g_plainSecondsPerStep;
}
BENCHMARK(BM_LoadStepDrawingNothing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The game starts from its pack and writes its logs into a scratch application-data folder.
  char folder[] = "/tmp/bench_loadstep_XXXXXX";
  if (!moru_bench::PrepareGameStart(folder)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CGameApp::DestroyInstance();
  return 0;
}
