// Processor time of one frame of the world map with the tutorial overlay in motion (the game's
// active pass: the window stack with the overlay over the map, the map, the drawing) against the
// same frame after the overlay was closed as the developer word "tutor" does, in the same run,
// each iteration of the second benchmark a batch of frames of both. The ratio is its counter
// "ratio_to_without_overlay". The first also counts the allocations made by the overlay's own
// update and drawing while it moves ("allocations_moving", which must be 0: it fails otherwise). Runs in a 1366 by 900 window on the display (Xvfb in the scripts), from the
// pack beside the program, for a new player.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <new>

#include "GameStart.h"
#include "Paired.h"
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

// Only the benchmark's own thread counts: the sound thread reopens its looping streams (and
// allocates) whenever it likes.
thread_local bool t_counting = false;
long g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (t_counting) ++g_allocations;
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
  // One overlay frame uncounted first.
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
      t_counting = true;
      tutorial->Update(1.0f / 600.0f, gCurrentCursor);
      tutorial->Render();
      t_counting = false;
      if (tutorial->IsMoving()) {
        allocations += g_allocations;
        ++counted;
      }
      state.ResumeTiming();
    }
  }
  state.counters["main_thread_ms_per_frame"] = frames ? seconds / double(frames) * 1000.0 : 0.0;
  state.counters["moving_share"] = frames ? double(moving) / double(frames) : 0.0;
  state.counters["allocations_moving"] = double(allocations);
  state.counters["overlay_frames_counted"] = double(counted);
  if (allocations != 0) state.SkipWithError("the moving overlay allocated");
}
BENCHMARK(BM_WorldMapFrameOverlayMoving)->Iterations(600)->Unit(benchmark::kMillisecond);

// A batch of frames: its main-thread seconds.
constexpr int kBatch = 20;
double Frames(Interface::CTutorial* tutorial) {
  double seconds = 0.0;
  for (int i = 0; i < kBatch; ++i) {
    if (tutorial && !tutorial->IsMoving()) RestartMotion(tutorial);
    const double start = ThreadSeconds();
    Pass();
    seconds += ThreadSeconds() - start;
  }
  return seconds;
}

// Each iteration a batch of frames with the overlay moving and one with it closed: the window
// taken off the stack and the player past the tutorial, as the developer word "tutor" leaves
// them; the overlay is put back on the stack for the next batch with it.
void BM_WorldMapFrameOverlayClosed(benchmark::State& state) {
  if (!g_app && !EnterWorldMap()) return state.SkipWithError("the world map with the overlay was not reached");
  Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
  CWindowStack* stack = CWindowStack::GetInstance();
  uint8_t& done = CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone;
  bool closed = true;
  const auto withOverlay = [&] {
    done = 0;
    if (!stack->Contains(tutorial)) stack->PushTop(tutorial);
    return Frames(tutorial);
  };
  const auto withoutOverlay = [&] {
    stack->Remove(tutorial);
    done = 1;
    closed = closed && !stack->Contains(tutorial);
    return Frames(nullptr);
  };
  const moru_bench::SPaired pair = moru_bench::RunPaired(state, withOverlay, withoutOverlay);
  done = 0;
  if (!stack->Contains(tutorial)) stack->PushTop(tutorial);
  if (!closed) return state.SkipWithError("the overlay is still shown");
  moru_bench::ReportPaired(state, pair, "with_overlay_ms_per_frame", "main_thread_ms_per_frame",
                           "ratio_to_without_overlay", 1000.0 / kBatch);
}
BENCHMARK(BM_WorldMapFrameOverlayClosed)->Iterations(30)->Unit(benchmark::kMillisecond);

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
