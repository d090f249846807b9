// The plain SDL loop the game's frames are measured against (header only: each bench/*.cpp is
// its own program): a full-screen GL window of 1920 by 1080 that is cleared and presented,
// paced to 60 Hz.
#pragma once

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <time.h>

#include "GameStart.h"

namespace moru_bench {

// The frames a side is measured over.
const int kFrames = 300;

inline double CpuSeconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// In the child: figures[0] the process's CPU a frame, [1] the main thread's. With `blit`, the
// frame is cleared in an offscreen back buffer that is blitted into the window.
inline bool PlainSdlLoop(bool blit, moru_bench::SFigures& figures) {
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

}  // namespace moru_bench
