// The procedural fire's step and texture upload on the recording device against a plain loop
// doing the same work on arrays of the same sizes, in the same run: seeding the 16 middle cells
// of row 2, one draw a cell with the same one-in-sixteen test and the same cooling and spreading
// of a processed cell, then the colour grid copied into a buffer of the texture's size. Grids
// of 16 x 16 and 64 x 64, both seeded at the same rate (0.5) and warmed up to a burning state.
//
// Figures: "ratio" is the fire's time over the plain loop's (aimed at 1.3 or less); fire_us and
// plain_us are the times of one step and upload.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "core/Random.h"
#include "effects/Fire.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace {

bool Prepare() {
  static bool ready = false;
  if (ready) return true;
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  static int window = 0;
  HWND hwnd = reinterpret_cast<HWND>(&window);
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  if (!render || render->Init(&hwnd, params) < 0) return false;
  const std::string settings = std::string(MORU_SOURCE_DIR) + "/data/Data/XML/BaseSettings_WinPC.xml";
  if (render->LoadRenderSettingsFromXml(std::wstring(settings.begin(), settings.end()).c_str(), true) != 0) return false;
  ready = true;
  return true;
}

// The plain loop: the same automaton over plain arrays, and the copy into the "texture".
struct SPlainFire {
  int w, h;
  std::vector<int32_t> heat;
  std::vector<uint32_t> colour;
  std::vector<uint32_t> palette;
  std::vector<uint32_t> texture;

  SPlainFire(int width, int height)
      : w(width), h(height), heat(size_t(w * h)), colour(size_t(w * h)), palette(100), texture(size_t(w * h)) {
    for (int i = 0; i < 100; ++i) palette[size_t(i)] = CFire::BuiltInPaletteEntry(i);
  }
  void Set(int i, int32_t v) {
    heat[size_t(i)] = v;
    colour[size_t(i)] = palette[size_t(v)];
  }
  void Step() {
    for (int x = w / 2 - 8; x <= w / 2 + 7; ++x) {
      if (0.5f > float(zel::Rand()) / 32767.0f) Set(2 * w + x, 99);
    }
    const int cells = w * h;
    for (int i = 0; i < cells; ++i) {
      if (zel::Rand() & 0x311) continue;
      int32_t v = heat[size_t(i)];
      if (v < 1) continue;
      v = std::max(v - 1, 0);
      Set(i, v);
      if (i >= w) Set(i - w, v);
      if (i < cells - 2 * w) Set(i + w, v);
      if (i < cells - 3 * w) Set(i + 2 * w, v);
      const int side = std::max(v - 3, 0);
      if (i % w != 0) Set(i - 1, side);
      if ((i + 1) % w != 0 && (i + 2) % w != 0) Set(i + 1, side);
    }
    std::memcpy(texture.data(), colour.data(), colour.size() * 4);
  }
};

void BM_FireStepAgainstPlainLoop(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no render system");
    return;
  }
  const int side = int(state.range(0));
  CFire fire;
  SFireInfo info;
  info.Corner0 = zelmath::Vec3<float>(-10, 0, 20);
  info.Corner1 = zelmath::Vec3<float>(10, 0, 20);
  info.Corner3 = zelmath::Vec3<float>(10, 0, 0);
  info.Corner2 = zelmath::Vec3<float>(-10, 0, 0);
  info.DeltaTime = 0.1f;
  info.BuildPalette = 1;
  info.TSizeX = info.TSizeY = side;
  info.KoefRand = 0.5f;
  info.KoefUgasanie = 1;
  info.NameRender = L"MT_FIRE";
  if (!fire.InitFire(info)) {
    state.SkipWithError("InitFire failed");
    return;
  }
  SPlainFire plain(side, side);
  // Both grids warmed up to a burning state first.
  for (int i = 0; i < 50; ++i) {
    fire.Step();
    plain.Step();
  }
  double fireSeconds = 0, plainSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    fire.Step();
    fire.Upload();
    const auto t1 = std::chrono::steady_clock::now();
    plain.Step();
    benchmark::DoNotOptimize(plain.texture.data());
    const auto t2 = std::chrono::steady_clock::now();
    fireSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++steps;
  }
  if (steps > 0 && plainSeconds > 0) {
    state.counters["ratio"] = fireSeconds / plainSeconds;
    state.counters["fire_us"] = fireSeconds / double(steps) * 1e6;
    state.counters["plain_us"] = plainSeconds / double(steps) * 1e6;
  }
}
BENCHMARK(BM_FireStepAgainstPlainLoop)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
