// Processor time per frame of the game's paced active pass (frame limiter, timers, input,
// services, the application's Update and Render of the frame the game shows once initialised:
// its loading screen, six textured quads) against a plain SDL loop
// that clears, presents and sleeps to 60 Hz, in the same run. Both run in a full-screen window
// on the display (Xvfb in the scripts), each in a child process of its own, as a program
// starts: the plain loop as a plain SDL program does (no pin), the game in its own order (the
// main thread pinned to the first processor, then the window and the device). Figures per
// frame: the main thread's CPU (its clock) and the whole process's (every thread, the
// renderer's workers and the pacing thread too). The ratios are the counters
// "main_thread_ratio_to_plain" and "ratio_to_plain" of the paced pass; "draws_into_window" is 1
// when the game's device drew its frames straight into the window (as the plain loop does), and
// "device_calls_per_frame" counts the Direct3D calls of a paced frame. A
// second plain loop presents as the device does when it cannot: it clears an offscreen back
// buffer of the window's size (colour and depth-stencil) and blits it, flipped, into the window
// before the swap; the paced pass's main-thread CPU over its own is
// "main_thread_ratio_to_plain_blit".
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "GameStart.h"
#include "PlainLoop.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace {

using moru_bench::kFrames;
using moru_bench::PlainSdlLoop;
using moru_bench::ProcessCpuSeconds;
using moru_bench::ThreadCpuSeconds;

// In the child: the program's start (PrepareProcess pins the main thread first), then the
// paced passes.
bool PacedActivePass(moru_bench::SFigures& figures) {
  PrepareProcess();
  CGameApp* app = CGameApp::GetInstance();
  if (!app->Init(L"gameini.xml", L"Data/Xml/fps.xml")) return false;
  auto pass = [app] {
    MSG message;
    while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) zelos::DispatchMessageW(&message);
    app->RunActivePass();
  };
  for (int i = 0; i < 10; ++i) pass();
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  IDirect3DDevice9* device = render ? render->GetDevice() : nullptr;
  const size_t calls = zeld3d9::CountedCalls(device);
  const double start = ProcessCpuSeconds();
  const double startThread = ThreadCpuSeconds();
  for (int i = 0; i < kFrames; ++i) pass();
  figures[0] = (ProcessCpuSeconds() - start) / kFrames;
  figures[1] = (ThreadCpuSeconds() - startThread) / kFrames;
  figures[2] = zeld3d9::DrawsIntoWindow(device) ? 1.0 : 0.0;
  figures[3] = double(zeld3d9::CountedCalls(device) - calls) / kFrames;
  return true;
}

// The paced pass against the plain loops: each iteration runs all three, each in its own child.
void BM_PacedActivePass(benchmark::State& state) {
  moru_bench::SFigures plain{}, blit{}, figures{};
  double plainCpu = 0.0, plainThread = 0.0, blitThread = 0.0, cpu = 0.0, thread = 0.0;
  for (auto _ : state) {
    if (!moru_bench::RunInChild([](moru_bench::SFigures& f) { return PlainSdlLoop(false, f); }, plain))
      return state.SkipWithError("no GL window");
    if (!moru_bench::RunInChild([](moru_bench::SFigures& f) { return PlainSdlLoop(true, f); }, blit))
      return state.SkipWithError("no GL window or back buffer");
    if (!moru_bench::RunInChild(PacedActivePass, figures))
      return state.SkipWithError("the application did not initialise");
    plainCpu += plain[0];
    plainThread += plain[1];
    blitThread += blit[1];
    cpu += figures[0];
    thread += figures[1];
  }
  const double n = double(state.iterations());
  state.counters["plain_cpu_ms_per_frame"] = plainCpu / n * 1000.0;
  state.counters["plain_main_thread_ms_per_frame"] = plainThread / n * 1000.0;
  state.counters["blit_main_thread_ms_per_frame"] = blitThread / n * 1000.0;
  state.counters["cpu_ms_per_frame"] = cpu / n * 1000.0;
  state.counters["main_thread_ms_per_frame"] = thread / n * 1000.0;
  state.counters["draws_into_window"] = figures[2];
  state.counters["device_calls_per_frame"] = figures[3];
  if (plainCpu > 0.0) state.counters["ratio_to_plain"] = cpu / plainCpu;
  if (plainThread > 0.0) state.counters["main_thread_ratio_to_plain"] = thread / plainThread;
  if (blitThread > 0.0) state.counters["main_thread_ratio_to_plain_blit"] = thread / blitThread;
}
BENCHMARK(BM_PacedActivePass)->Iterations(1)->Unit(benchmark::kMillisecond);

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
