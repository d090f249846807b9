// Processor time per frame of the game's paced active pass (frame limiter, timers, input,
// services, the application's Update and Render of an empty frame) against a plain SDL loop
// that clears, presents and sleeps to 60 Hz, in the same run. Both run in a full-screen window
// on the display (Xvfb in the scripts). The ratio is reported as the counter "ratio_to_plain" of
// the paced pass. Processor time counts every thread of the process (the pacing thread too).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/FrameLimiter.h"
#include "GameStart.h"
#include "app/GameApp.h"
#include "app/WinMain.h"

namespace {

double g_plainCpuPerFrame = 0.0;
double g_plainMainThreadPerFrame = 0.0;

double CpuSeconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

void BM_PlainSdlLoop(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no GL window");
    return;
  }
  SDL_GL_SetSwapInterval(0);
  const double start = ProcessCpuSeconds();
  const double startThread = ThreadCpuSeconds();
  Uint64 next = SDL_GetPerformanceCounter();
  const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    next += frame;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  g_plainCpuPerFrame = (ProcessCpuSeconds() - start) / static_cast<double>(state.iterations());
  g_plainMainThreadPerFrame = (ThreadCpuSeconds() - startThread) / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = g_plainCpuPerFrame * 1000.0;
  state.counters["main_thread_ms_per_frame"] = g_plainMainThreadPerFrame * 1000.0;
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlainSdlLoop)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_PacedActivePass(benchmark::State& state) {
  PrepareProcess();
  CGameApp* app = CGameApp::GetInstance();
  if (!app->Init(L"gameini.xml", L"Data/Xml/fps.xml")) {
    state.SkipWithError("the application did not initialise");
    CGameApp::DestroyInstance();
    return;
  }
  const double start = ProcessCpuSeconds();
  const double startThread = ThreadCpuSeconds();
  for (auto _ : state) {
    MSG message;
    while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) zelos::DispatchMessageW(&message);
    app->RunActivePass();
  }
  const double perFrame = (ProcessCpuSeconds() - start) / static_cast<double>(state.iterations());
  const double mainThread = (ThreadCpuSeconds() - startThread) / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = perFrame * 1000.0;
  state.counters["main_thread_ms_per_frame"] = mainThread * 1000.0;
  if (g_plainCpuPerFrame > 0.0) state.counters["ratio_to_plain"] = perFrame / g_plainCpuPerFrame;
  if (g_plainMainThreadPerFrame > 0.0)
    state.counters["main_thread_ratio_to_plain"] = mainThread / g_plainMainThreadPerFrame;
  CGameApp::DestroyInstance();
}
BENCHMARK(BM_PacedActivePass)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The game starts from its pack and writes its logs into a scratch application-data folder.
  char folder[] = "/tmp/bench_mainloop_XXXXXX";
  if (!moru_bench::PrepareGameStart(folder)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
