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
#include "Paired.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "core/Timer.h"
#include "interface/LoadProgress.h"
#include "platform/os/Counter.h"
#include "platform/os/MessagesOs.h"

namespace {

int64_t g_ticks = 0;
int64_t CreepingClock(void*) { return ++g_ticks; }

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

// A batch of steps of each side: its seconds.
constexpr int kBatch = 64;

double PlainBatch(zelcore::CTimerWinPC& timer) {
  double sum = 0.0;
  const double start = moru_bench::ThreadSeconds();
  for (int i = 0; i < kBatch; ++i) {
    MSG message;
    while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      zelos::TranslateMessage(&message);
      zelos::DispatchMessageW(&message);
    }
    sum += timer.GetElapsedTime();
  }
  benchmark::DoNotOptimize(sum);
  return moru_bench::ThreadSeconds() - start;
}

double StepBatch() {
  bool stepped = true;
  const double start = moru_bench::ThreadSeconds();
  for (int i = 0; i < kBatch; ++i) stepped = gLoadProgress->Step(false) && stepped;
  const double seconds = moru_bench::ThreadSeconds() - start;
  return stepped ? seconds : -1.0;
}

// The loading step against the plain pump and timer, each iteration a batch of both.
void BM_LoadStepDrawingNothing(benchmark::State& state) {
  if (!StartGame()) return state.SkipWithError("the game did not start");
  zelcore::CTimerWinPC timer;
  const moru_bench::SPaired pair =
      moru_bench::RunPaired(state, [] { return StepBatch(); }, [&timer] { return PlainBatch(timer); });
  if (!pair.ok) return state.SkipWithError("a step failed");
  moru_bench::ReportPaired(state, pair, "us_per_step", "plain_us_per_step", "ratio_to_plain", 1e6 / kBatch);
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
