// Processor time of one frame of level 1 (the game's active pass: the window stack with the
// in-level panel over the table, the scene with its decor, the table, the drawing) against the
// same frame after the developer word "gpoff" has hidden the panel, in the same run. The ratio
// is the counter "ratio_to_without_panel" of the second benchmark. Runs in a 1366 by 900 window
// on the display (Xvfb in the scripts), from the pack beside the program.
#include <benchmark/benchmark.h>

#include <time.h>

#include "GameStart.h"
#include "app/AppSettings.h"
#include "app/FrameLimiter.h"
#include "app/GameApp.h"
#include "app/WinMain.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "windows/GamePanel.h"

namespace {

CGameApp* g_app = nullptr;
double g_withPanel = 0.0;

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

// The game started, level 1 entered as the console's "level 1" does and dealt.
bool EnterLevel() {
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
  CIslandsInfoManager::GetInstance()->SetCurrentLevel(1, 1);
  CPlayerManager::GetInstance()->SetCurrentLocation(1, 0);
  CSceneManager::GetInstance()->StartScene(101);
  for (int i = 0; i < 300; ++i) Pass();
  return gCurrentGameState == kGameStateLevel;
}

double MeasureFrames(benchmark::State& state) {
  const double start = ThreadSeconds();
  for (auto _ : state) Pass();
  return (ThreadSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_LevelFrameWithPanel(benchmark::State& state) {
  if (!g_app && !EnterLevel()) {
    state.SkipWithError("level 1 was not reached");
    return;
  }
  g_withPanel = MeasureFrames(state);
  state.counters["main_thread_ms_per_frame"] = g_withPanel * 1000.0;
}
BENCHMARK(BM_LevelFrameWithPanel)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_LevelFrameAfterGpoff(benchmark::State& state) {
  if (!g_app) {
    state.SkipWithError("level 1 was not reached");
    return;
  }
  gCommandString = L"gpoff";
  Pass();
  gCommandString.clear();
  if (Interface::CGamePanel::Instance() && Interface::CGamePanel::Instance()->GetVisible()) {
    state.SkipWithError("the panel is still shown");
    return;
  }
  const double without = MeasureFrames(state);
  state.counters["main_thread_ms_per_frame"] = without * 1000.0;
  if (without > 0.0) state.counters["ratio_to_without_panel"] = g_withPanel / without;
}
BENCHMARK(BM_LevelFrameAfterGpoff)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/bench_levelframe_XXXXXX";
  if (!moru_bench::PrepareGameStart(folder)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_app) CGameApp::DestroyInstance();
  return 0;
}
