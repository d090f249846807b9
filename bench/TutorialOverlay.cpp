// Processor time of one frame of the world map with the tutorial overlay in motion (the game's
// active pass: the window stack with the overlay over the map, the map, the drawing) against the
// same frame after the overlay was closed as the developer word "tutor" does, in the same run. The ratio
// is the counter "ratio_to_without_overlay" of the second benchmark. The first also counts the
// allocations made by the overlay's own update and drawing while it moves ("allocations_moving",
// which must be 0). Runs in a 1366 by 900 window on the display (Xvfb in the scripts), from the
// pack beside the program, for a new player.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameStart.h"
#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "windows/Tutorial.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

CGameApp* g_app = nullptr;
double g_withOverlay = 0.0;

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void Pass() {
  MSG message;
  while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) zelos::DispatchMessageW(&message);
  g_app->RunActivePass();
}

// The game started and the world map entered for a new player: the overlay is on.
bool EnterWorldMap() {
  PrepareProcess();
  g_app = CGameApp::GetInstance();
  TheFrameLimiter().Stop();
  if (g_app->Init(L"gameini.xml", L"Data/Xml/fps.xml") != 1) return false;
  gCommandString = L"fpslimit off";
  g_app->ExecuteCommand();
  gCommandString.clear();
  CGame* game = g_app->GetGame();
  if (!game || !game->StartGame()) return false;
  for (int i = 0; i < 600 && gCurrentGameState != kGameStateStartScreen; ++i) Pass();
  CSceneManager::GetInstance()->StartScene(0);
  for (int i = 0; i < 120; ++i) Pass();
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  return gCurrentGameState == kGameStateMaps && tutorial && CWindowStack::GetInstance()->Contains(tutorial);
}

// A new way for the overlay: from the first step on to the second (whose target lies on the
// island map, so the overlay heads for the middle), and from there back to the first (the steps
// restart on a show).
void RestartMotion(Interface::CTutorial* tutorial) {
  if (tutorial->GetCurrentStep() == 0)
    tutorial->NextStep();
  else
    tutorial->Show(nullptr);
}

void BM_WorldMapFrameOverlayMoving(benchmark::State& state) {
  if (!g_app && !EnterWorldMap()) {
    state.SkipWithError("the world map with the overlay was not reached");
    return;
  }
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  double seconds = 0.0;
  long frames = 0, moving = 0, allocations = 0, counted = 0;
  // One overlay frame uncounted first: the render settings' switch stacks reach their depth.
  tutorial->Update(1.0f / 600.0f, gCurrentCursor);
  tutorial->Render();
  for (auto _ : state) {
    if (!tutorial->IsMoving()) {
      state.PauseTiming();
      RestartMotion(tutorial);
      state.ResumeTiming();
    }
    const double start = ThreadSeconds();
    Pass();
    seconds += ThreadSeconds() - start;
    ++frames;
    if (tutorial->IsMoving()) ++moving;
    // The overlay's own frame, its allocations counted, while it moves.
    if (tutorial->IsMoving()) {
      state.PauseTiming();
      g_allocations = 0;
      g_counting = true;
      tutorial->Update(1.0f / 600.0f, gCurrentCursor);
      tutorial->Render();
      g_counting = false;
      if (tutorial->IsMoving()) {
        allocations += g_allocations.load();
        ++counted;
      }
      state.ResumeTiming();
    }
  }
  g_withOverlay = frames ? seconds / double(frames) : 0.0;
  state.counters["main_thread_ms_per_frame"] = g_withOverlay * 1000.0;
  state.counters["moving_share"] = frames ? double(moving) / double(frames) : 0.0;
  state.counters["allocations_moving"] = double(allocations);
  state.counters["overlay_frames_counted"] = double(counted);
}
BENCHMARK(BM_WorldMapFrameOverlayMoving)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_WorldMapFrameOverlayClosed(benchmark::State& state) {
  if (!g_app) {
    state.SkipWithError("the world map was not reached");
    return;
  }
  // What the developer word "tutor" does: the overlay closed, the player past the tutorial.
  Interface::CTutorial::Instance()->Hide();
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  for (int i = 0; i < 5000 && CWindowStack::GetInstance()->Contains(Interface::CTutorial::Instance()); ++i) Pass();
  if (CWindowStack::GetInstance()->Contains(Interface::CTutorial::Instance())) {
    state.SkipWithError("the overlay is still shown");
    return;
  }
  const double start = ThreadSeconds();
  for (auto _ : state) Pass();
  const double without = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
  state.counters["main_thread_ms_per_frame"] = without * 1000.0;
  if (without > 0.0) state.counters["ratio_to_without_overlay"] = g_withOverlay / without;
}
BENCHMARK(BM_WorldMapFrameOverlayClosed)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_tutorial_XXXXXX";
  if (!moru_bench::PrepareGameStart(folder)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_app) CGameApp::DestroyInstance();
  return 0;
}
