// One frame of the dealt first level at 1366 by 900 as the program runs it, against the same
// start with the pin left out, side by side in one run. Each side is a child process of its
// own that starts as the program does (PrepareProcess, which pins the main thread to the first
// processor, then the application's Init: its window of 1366 by 900 from the settings file,
// the render device and the sound); the unpinned side gives the main thread every processor
// back right after the pin, before anything else is made. Then the first level is dealt from
// the starter pack and every frame pumps the messages, updates the table and draws it through
// the render system, and presents. Figures per frame: the main thread's CPU (its clock), the
// process's CPU and the wall time; "main_thread_ratio" is the pinned side's main-thread CPU
// over the unpinned side's. A second benchmark runs the level in play on the whole screen
// against the plain SDL loop (see BM_LevelInPlayAgainstPlainLoop). Needs a display (Xvfb in the
// scripts).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameStart.h"
#include "PlainLoop.h"
#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "core/Random.h"
#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/MessagesOs.h"
#include "platform/os/ProcessOs.h"
#include "render/RenderSystemWinPC.h"
#include "scene/Camera.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"

namespace {

const int kFrames = 300;

double Seconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The settings file the game starts with: a window of 1366 by 900, or the whole screen of 1920
// by 1080.
bool WriteSettings(const char* xdg, bool fullScreen) {
  const std::string folder = std::string(xdg) + "/Orvelle Games/Lanternfall";
  std::system(("mkdir -p '" + folder + "'").c_str());
  FILE* f = std::fopen((folder + "/gameini.xml").c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n  <Video>\n"
               "    <FullScreen Value=\"%d\"/>\n    <Width Value=\"%d\"/>\n    <Height Value=\"%d\"/>\n"
               "  </Video>\n</Config>\n",
               fullScreen ? 1 : 0, fullScreen ? 1920 : 1366, fullScreen ? 1080 : 900);
  std::fclose(f);
  return true;
}

// In the child: figures[0] main-thread CPU, [1] process CPU, [2] wall time, a frame; [3] the
// window's width and [4] its height; [5] the pixels a frame's clears and draws filled and [6]
// those it drew again, over the screen's. `inPlay`: on the whole screen, a card drawn from the
// stock whenever the table is at rest, so that cards fly every frame or so.
bool DealtLevel(bool pinned, bool inPlay, moru_bench::SFigures& figures) {
  if (!WriteSettings(std::getenv("XDG_DATA_HOME"), inPlay)) return false;
  PrepareProcess();
  if (!pinned) zelos::UnpinPinnedThread();
  CGameApp* app = CGameApp::GetInstance();
  if (!app->Init(L"gameini.xml", L"Data/Xml/fps.xml")) return false;
  TheFrameLimiter().Stop();
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  zelgame::CCamera camera;
  camera.SetProjectionType(zelgame::PROJECTION_ORTHOGRAPHIC);
  camera.SetFovX(1366);
  camera.SetFovY(900);
  const zelmath::Vec3<float> eye(0, 50, 0), look(0, -1, 0), up(0, 0, 1);
  camera.SetPosition(&eye);
  camera.SetDirection(&look, &up);
  camera.UpdateMatrix();
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  cache->LoadCardBack(L"Sea");
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  zel::SRand(4u);
  table.StartLevel(4, false, false);
  if (table.GetTableau().empty()) return false;
  IDirect3DDevice9* device = render->GetDevice();
  double filled = 0, redrawn = 0;
  auto frame = [&] {
    MSG message;
    while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) zelos::DispatchMessageW(&message);
    if (inPlay && table.IsIdle()) table.DrawFromStock(true);
    table.Update(1.0f / 60.0f, nullptr);
    render->BeginRender();
    render->SetColorClear(0xFF204060u);
    render->Clear();
    render->SetTransform(zelcore::ZEL_TS_VIEW, camera.GetViewMatrix());
    render->SetTransform(zelcore::ZEL_TS_PROJECTION, camera.GetProjectionMatrix(1));
    render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
    table.Render();
    render->EndRender();
    filled += double(std::max(0LL, zeld3d9::FilledPixels(device)));
    redrawn += double(std::max(0LL, zeld3d9::RedrawnPixels(device)));
  };
  for (int i = 0; i < 30; ++i) frame();
  filled = redrawn = 0;
  const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID), process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID),
               wall0 = Seconds(CLOCK_MONOTONIC);
  for (int i = 0; i < kFrames; ++i) frame();
  figures[0] = (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / kFrames;
  figures[1] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / kFrames;
  figures[2] = (Seconds(CLOCK_MONOTONIC) - wall0) / kFrames;
  figures[3] = gInitParams.Width;
  figures[4] = gInitParams.Height;
  const double screen = double(gInitParams.Width) * gInitParams.Height * kFrames;
  figures[5] = filled / screen;
  figures[6] = redrawn / screen;
  return true;
}

void Report(benchmark::State& state, const char* side, const moru_bench::SFigures& f) {
  state.counters[std::string(side) + "main_thread_ms"] = f[0] * 1000.0;
  state.counters[std::string(side) + "process_cpu_ms"] = f[1] * 1000.0;
  state.counters[std::string(side) + "wall_ms"] = f[2] * 1000.0;
}

// Both sides, one after the other, in each iteration.
void BM_DealtLevelPinnedAgainstUnpinned(benchmark::State& state) {
  moru_bench::SFigures pinned{}, unpinned{};
  for (auto _ : state) {
    if (!moru_bench::RunInChild([](moru_bench::SFigures& f) { return DealtLevel(false, false, f); }, unpinned) ||
        !moru_bench::RunInChild([](moru_bench::SFigures& f) { return DealtLevel(true, false, f); }, pinned))
      return state.SkipWithError("the game did not start or deal (run under a display)");
  }
  if (pinned[3] != 1366 || pinned[4] != 900) return state.SkipWithError("not a 1366 by 900 window");
  Report(state, "pinned_", pinned);
  Report(state, "unpinned_", unpinned);
  state.counters["main_thread_ratio"] = pinned[0] / unpinned[0];
}
BENCHMARK(BM_DealtLevelPinnedAgainstUnpinned)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level in play on the whole screen of 1920 by 1080, as the program runs it, against the
// plain SDL loop that clears and presents that screen, each in a child of its own, one after
// the other in each iteration: "ratio_to_plain" is the level's process CPU a frame (every
// thread) over the plain loop's; "overdraw" the pixels a level frame filled over the screen's,
// "redrawn" those it drew again.
void BM_LevelInPlayAgainstPlainLoop(benchmark::State& state) {
  moru_bench::SFigures level{}, plain{};
  for (auto _ : state) {
    if (!moru_bench::RunInChild([](moru_bench::SFigures& f) { return moru_bench::PlainSdlLoop(false, f); }, plain))
      return state.SkipWithError("no GL window");
    if (!moru_bench::RunInChild([](moru_bench::SFigures& f) { return DealtLevel(true, true, f); }, level))
      return state.SkipWithError("the game did not start or deal (run under a display)");
  }
  if (level[3] != 1920 || level[4] != 1080) return state.SkipWithError("not the whole screen of 1920 by 1080");
  Report(state, "level_", level);
  state.counters["plain_process_cpu_ms"] = plain[0] * 1000.0;
  state.counters["overdraw"] = level[5];
  state.counters["redrawn"] = level[6];
  if (plain[0] > 0) state.counters["ratio_to_plain"] = level[1] / plain[0];
}
BENCHMARK(BM_LevelInPlayAgainstPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_levelframe_XXXXXX";
  if (!moru_bench::PrepareGameStart(folder)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
