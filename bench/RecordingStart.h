// What the benchmarks on the recording device share (header only: each bench/*.cpp is its own
// program): the render system started on that device, which needs no display.
#pragma once

#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace moru_bench {

// Starts the render system on the recording device with a 64 x 48 back buffer. The device keeps
// no log: it only counts its calls, so that a frame costs what it would on a device that draws
// nothing, not the writing of every call as text (nor a log that grows through the run). The
// render system, or null when it does not start.
inline zelcore::CRenderSystemWinPC* StartRecordingRender() {
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  static int window = 0;
  HWND hwnd = reinterpret_cast<HWND>(&window);
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  if (!render || FAILED(render->Init(&hwnd, params)) || !render->GetDevice()) return nullptr;
  zeld3d9::KeepRecordedCalls(render->GetDevice(), false);
  return render;
}

}  // namespace moru_bench
