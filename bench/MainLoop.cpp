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
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "GameStart.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace {

const int kFrames = 300;

double CpuSeconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// In the child: figures[0] the process's CPU a frame, [1] the main thread's. With `blit`, the
// frame is cleared in an offscreen back buffer that is blitted into the window.
bool PlainSdlLoop(bool blit, moru_bench::SFigures& figures) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return false;
  SDL_GL_SetSwapInterval(0);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  if (blit) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  }
  auto draw = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (blit) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    SDL_GL_SwapWindow(window);
  };
  for (int i = 0; i < 10; ++i) draw();
  const double start = ProcessCpuSeconds();
  const double startThread = ThreadCpuSeconds();
  Uint64 next = SDL_GetPerformanceCounter();
  const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
  for (int i = 0; i < kFrames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    draw();
    next += frame;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  figures[0] = (ProcessCpuSeconds() - start) / kFrames;
  figures[1] = (ThreadCpuSeconds() - startThread) / kFrames;
  return true;
}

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
