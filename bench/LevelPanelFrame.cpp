// Processor time of one frame of level 1 (the game's active pass: the window stack with the
// in-level panel over the table, the scene with its decor, the table, the drawing) against the
// same frame after the developer word "gpoff" has hidden the panel, in the same run, each
// iteration of the second benchmark a batch of frames of both. The ratio is its counter
// "ratio_to_without_panel". Runs in a 1366 by 900 window
// on the display (Xvfb in the scripts), from the pack beside the program.
#include <benchmark/benchmark.h>

#include <time.h>

#include "GameStart.h"
#include "Paired.h"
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

Interface::CGamePanel* Panel() { return Interface::CGamePanel::Instance(); }

// The developer word as the console hands it to the game: the level scene reads it in the frame
// it was typed in.
void Gpoff() {
  gCommandString = L"gpoff";
  CSceneManager::GetInstance()->DebugCommand({L"gpoff"});
  gCommandString.clear();
}

// A batch of frames: its main-thread seconds.
constexpr int kBatch = 20;
double Frames() {
  const double start = ThreadSeconds();
  for (int i = 0; i < kBatch; ++i) Pass();
  return ThreadSeconds() - start;
}

void BM_LevelFrameWithPanel(benchmark::State& state) {
  if (!g_app && !EnterLevel()) return state.SkipWithError("level 1 was not reached");
  if (Panel()) Panel()->SetVisible(1);
  const double start = ThreadSeconds();
  for (auto _ : state) Pass();
  state.counters["main_thread_ms_per_frame"] = (ThreadSeconds() - start) / double(state.iterations()) * 1000.0;
}
BENCHMARK(BM_LevelFrameWithPanel)->Iterations(600)->Unit(benchmark::kMillisecond);

// Each iteration a batch of frames with the panel shown, then one after "gpoff" has hidden it.
void BM_LevelFrameAfterGpoff(benchmark::State& state) {
  if (!g_app && !EnterLevel()) return state.SkipWithError("level 1 was not reached");
  if (!Panel()) return state.SkipWithError("the level has no panel");
  bool hidden = true;
  const auto withPanel = [] {
    Panel()->SetVisible(1);
    return Frames();
  };
  const auto afterGpoff = [&hidden] {
    Gpoff();
    hidden = hidden && !Panel()->GetVisible();
    return Frames();
  };
  const moru_bench::SPaired pair = moru_bench::RunPaired(state, withPanel, afterGpoff);
  Panel()->SetVisible(1);
  if (!hidden) return state.SkipWithError("the panel is still shown");
  moru_bench::ReportPaired(state, pair, "with_panel_ms_per_frame", "main_thread_ms_per_frame",
                           "ratio_to_without_panel", 1000.0 / kBatch);
}
BENCHMARK(BM_LevelFrameAfterGpoff)->Iterations(30)->Unit(benchmark::kMillisecond);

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
