// Particle effects on the recording device against a plain loop doing the same work, in the
// same run: 10 emitters of 1,000 live texture particles each (no modifiers), updated (the motion
// step), written into their vertex buffers and drawn, against a plain loop over 10,000 records
// of the same motion step and the same 144 bytes of writes a particle (x, y, z and u of six
// vertices, the normal and the overlay colour of each; v is not rewritten), into arrays of the
// same layout; each record holds what a particle holds and gets the same per-frame reset to its
// release values. And 10,000 particles dying in one update against an ordinary update.
//
// The same with 0, 4 and 8 modifiers on every emitter (BM_ModifiersAgainstPlainLoop): colour,
// opacity and scale over the life and a linear gravity; then a fixed spin, damping, a speed
// clamp and a frame animation; the plain loop does the same arithmetic in the same order. Both
// sides are timed in the thread's processor seconds in turns of alternating order
// (bench/Paired.h).
//
// Figures: "ratio" in BM_UpdateAgainstPlainLoop is the effect's time over the plain loop's
// (aimed at 1.3 or less), with the effect's drawing (drawing_us, in which an empty frame of the
// recording device costs empty_frame_us) counted in; the device keeps no log of its calls (it
// counts them: device_calls_per_frame), as the plain loop hands its arrays to no one;
// "ratio" in BM_DyingAgainstOrdinary is the time of the update in which every particle dies
// over an ordinary update's (aimed at 1.0 or less).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Paired.h"
#include "RecordingStart.h"
#include "core/FileSystemWinPC.h"
#include "particles/BasicEmitter.h"
#include "particles/ParticleEffect.h"

namespace {

const int kEmitters = 10;
const int kPerEmitter = 1000;
const float kFrame = 1.0f / 60.0f;

std::string g_folder;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// The modifiers of the "ModsN" effects: the first four, then four more.
const char kFourModifiers[] =
    "<Modifier ModifierType=\"ColorModifierType\"/><Modifier ModifierType=\"OpacityModifierType\"/>"
    "<Modifier ModifierType=\"ScaleModifierType\"/><Modifier ModifierType=\"LinearGravityModifierType\"/>";
const char kFourMore[] =
    "<Modifier ModifierType=\"RotationModifierType\"/><Modifier ModifierType=\"DampingModifierType\"/>"
    "<Modifier ModifierType=\"SpeedClampModifierType\"><MaximumSpeed Value=\"1000\"/></Modifier>"
    "<Modifier ModifierType=\"CadrAnimModifierType\"><DeltaTimeCadr Value=\"0.1\"/><BLoop Value=\"true\"/>"
    "<MaxCadr Value=\"4\"/></Modifier>";

// The render system on the recording device, a data folder with a picture and the pack's render
// settings, and the effect folders: "Steady" (particles living 100 s), "Brief" (0.05 s), and
// "Mods0", "Mods4" and "Mods8" (as Steady, with that many modifiers).
bool Prepare() {
  if (!g_folder.empty()) return true;
  zelcore::CRenderSystemWinPC* render = moru_bench::StartRecordingRender();
  if (!render) return false;
  g_folder = "/tmp/bench_particles_" + std::to_string(getpid());
  for (const char* sub : {"", "/Data", "/Data/Particles", "/Data/Particles/Steady", "/Data/Particles/Brief",
                          "/Data/Particles/Mods0", "/Data/Particles/Mods4", "/Data/Particles/Mods8"})
    mkdir((g_folder + sub).c_str(), 0700);
  std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 32, 8};
  tga += std::string(16 * 16 * 4, '\xFF');
  WriteFile(g_folder + "/Data/Particles/dot.tga", tga);
  const std::wstring root(g_folder.begin(), g_folder.end());
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(root.c_str());
  const std::string settings = std::string(MORU_SOURCE_DIR) + "/data/Data/XML/BaseSettings_WinPC.xml";
  if (render->LoadRenderSettingsFromXml(std::wstring(settings.begin(), settings.end()).c_str(), true) != 0) return false;
  struct SEffect {
    const char* name;
    const char* life;
    std::string modifiers;
  };
  const std::string four = kFourModifiers, eight = four + kFourMore;
  for (const SEffect& effect : {SEffect{"Steady", "100", ""}, SEffect{"Brief", "0.05", ""}, SEffect{"Mods0", "100", ""},
                                SEffect{"Mods4", "100", four}, SEffect{"Mods8", "100", eight}}) {
    std::string emitters;
    for (int i = 0; i < kEmitters; ++i) {
      emitters += "<Emitter ParticlesCount=\"" + std::to_string(kPerEmitter) +
                  "\"><ParticleType Value=\"T\"/><FileName Value=\"Data/Particles/dot.tga\"/>"
                  "<ParticleLiveTime Value=\"" + effect.life + "\"/><ParticlesPerTick Value=\"" +
                  std::to_string(kPerEmitter) +
                  "\"/><TicksPerSecond Value=\"0.001\"/>"
                  "<ReleaseSpeed><Value X=\"30\" Z=\"30\" Len=\"40\"/><Variation Len=\"10\" Angle=\"3.14\"/></ReleaseSpeed>"
                  "<ReleaseImpulse><Value Len=\"-50\"/></ReleaseImpulse><ReleaseResistance Value=\"0.001\"/>"
                  "<ReleaseRotation Value=\"0\" Variation=\"3\"/><RotationVector Value=\"1\" Variation=\"1\"/>"
                  "<ReleaseOpacityOverlay Value=\"0.5\"/>"
                  "<ReleaseMaskColor><Value Red=\"1\" Green=\"0.5\" Blue=\"0.2\"/></ReleaseMaskColor>"
                  "<Modifiers>" + effect.modifiers + "</Modifiers></Emitter>";
    }
    WriteFile(g_folder + "/Data/Particles/" + effect.name + "/SettingsParticleEffect.xml",
              "<ParticleEffect><EffectSettings><Emitters>" + emitters + "</Emitters></EffectSettings></ParticleEffect>");
  }
  return true;
}

std::unique_ptr<ParticleEngine::CParticleEffect> Started(const wchar_t* folder) {
  auto effect = std::make_unique<ParticleEngine::CParticleEffect>();
  if (!effect->LoadEffect(folder, 0, nullptr, 0x10009)) return nullptr;
  effect->Start(1, 0.0f);
  effect->Update(0.001f, nullptr);
  return effect;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One frame of the effect; the seconds of its draw added to `drawing`.
void Frame(ParticleEngine::CParticleEffect& effect, double& drawing) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  effect.Update(kFrame, nullptr);
  const auto start = std::chrono::steady_clock::now();
  render->BeginRender();
  effect.Render();
  render->EndRender();
  drawing += Seconds(start);
}

// The plain loop's particle: the fields a particle record holds, in one array.
struct SPlain {
  float r, g, b, x, y, z, scaleX, scaleY, scaleZ, startScaleX, startScaleY, startScaleZ;
  float ix, iy, iz, sx, sy, sz, dx, dy, dz, fx, fy, fz;
  float opacity, overlay, startOpacity, startOverlay, rotation, rate, resistance, age, life;
  int frame;
};

struct SPlainBuffers {
  std::vector<float> positions;  // 5 floats a vertex, 6 vertices a particle
  std::vector<uint32_t> normal, overlay;
};

uint32_t Channel(float v) { return static_cast<uint32_t>(static_cast<int>(std::max(v, 0.0f) * 255.0f) & 0xFF); }

// The arithmetic of the modifiers of "ModsN" on one particle, in their order: each checks its
// window (from 0 to the end of the life) and works on the clipped step.
template <int kModifiers>
inline void PlainModifiers(SPlain& p, float dt) {
  if (kModifiers == 0) return;
  auto open = [&](float& step, float& t, float& window) {
    if (p.age + dt < 0.0f) return false;
    step = p.age + dt - std::max(p.age, 0.0f);
    t = std::max(p.age, 0.0f);
    window = p.life;
    return true;
  };
  float step, t, window;
  if (open(step, t, window)) {
    const float r = window > 0.0f ? t / window : 1.0f;
    p.r = p.g = p.b = r;
  }
  if (open(step, t, window)) p.opacity *= 1.0f + (0.0f - 1.0f) * (window > 0.0f ? t / window : 1.0f);
  if (open(step, t, window)) {
    const float f = 1.0f + (0.0f - 1.0f) * (window > 0.0f ? t / window : 1.0f);
    p.scaleX *= f;
    p.scaleZ *= f;
  }
  if (open(step, t, window)) p.sz += -10.0f * step;
  if (kModifiers < 8) return;
  if (open(step, t, window)) p.rotation += 1.0f * step;
  if (open(step, t, window)) {
    p.sx -= 5.0f * step * p.ix;
    p.sz -= 5.0f * step * p.iz;
  }
  if (open(step, t, window)) {
    const float squared = p.sx * p.sx + p.sz * p.sz;
    if (squared > 1000.0f * 1000.0f) {
      const float k = 1000.0f / std::sqrt(squared);
      p.sx *= k;
      p.sz *= k;
    }
  }
  if (open(step, t, window) && std::floor(t / 0.1f) < std::floor((t + step) / 0.1f)) {
    int offset = p.frame + 1;
    if (offset >= 4) offset = 0;
    p.frame = offset;
  }
}

template <int kModifiers = 0>
void PlainFrame(std::vector<SPlain>& particles, SPlainBuffers& out, float dt) {
  static const float kW[6] = {1, 1, -1, -1, -1, 1}, kH[6] = {1, -1, -1, -1, 1, 1};
  static const bool kFirst[6] = {true, true, false, false, false, true};
  float depth = 0.0f;
  size_t i = 0;
  for (SPlain& p : particles) {
    if (p.life <= p.age + dt) continue;
    // The frame's reset to the release values, then the motion step.
    p.opacity = p.startOpacity;
    p.overlay = p.startOverlay;
    p.scaleX = p.startScaleX, p.scaleY = p.startScaleY, p.scaleZ = p.startScaleZ;
    PlainModifiers<kModifiers>(p, dt);
    const float squared = p.sx * p.sx + p.sy * p.sy + p.sz * p.sz;
    const float s = std::sqrt(squared);
    p.fx = -p.sx * s * p.resistance, p.fy = -p.sy * s * p.resistance, p.fz = -p.sz * s * p.resistance;
    if (squared > 0.0f) p.dx = p.sx, p.dy = p.sy, p.dz = p.sz;
    p.sx += p.ix * dt + p.fx * dt;
    p.sy += p.iy * dt + p.fy * dt;
    p.sz += p.iz * dt + p.fz * dt;
    p.x += p.sx * dt;
    p.y += p.sy * dt;
    p.z += p.sz * dt;
    p.rotation += p.rate * dt;
    p.age += dt;
    const float c = std::cos(p.rotation), sn = std::sin(p.rotation);
    const float w = 8.0f * p.scaleX, h = 8.0f * p.scaleZ;
    const uint32_t colour = Channel(p.opacity) << 24 | Channel(p.r) << 16 | Channel(p.g) << 8 | Channel(p.b);
    const uint32_t overlay = Channel(p.overlay) << 24 | 0xFFFFFF;
    for (int k = 0; k < 6; ++k) {
      const float a = kW[k] * w, b = kH[k] * h;
      float* v = &out.positions[(i * 6 + k) * 5];
      v[0] = p.x + a * -sn + b * c;
      v[1] = p.y + depth;
      v[2] = p.z + a * c + b * sn;
      v[3] = kFirst[k] ? 0.0f : 1.0f;
      out.normal[i * 6 + k] = colour;
      out.overlay[i * 6 + k] = overlay;
    }
    depth += 0.01f;
    ++i;
  }
}

void BM_UpdateAgainstPlainLoop(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("no recording render system");
  auto effect = Started(L"Data/Particles/Steady");
  if (!effect || effect->GetLiveCount() != kEmitters * kPerEmitter) return state.SkipWithError("effect not loaded");
  std::vector<SPlain> plain(kEmitters * kPerEmitter);
  for (size_t i = 0; i < plain.size(); ++i) {
    plain[i] = SPlain{};
    plain[i].sx = 30.0f + i % 7;
    plain[i].sz = 40.0f;
    plain[i].iz = -50.0f;
    plain[i].resistance = 0.001f;
    plain[i].rate = 1.0f;
    plain[i].startOpacity = plain[i].r = plain[i].startScaleX = plain[i].startScaleY = plain[i].startScaleZ = 1.0f;
    plain[i].startOverlay = 0.5f;
    plain[i].life = 100.0f;
  }
  SPlainBuffers buffers;
  buffers.positions.assign(plain.size() * 30, 0.0f);
  buffers.normal.assign(plain.size() * 6, 0);
  buffers.overlay.assign(plain.size() * 6, 0);
  double engine = 0.0, loop = 0.0, drawing = 0.0;
  IDirect3DDevice9* device = zelcore::CGlobalRenderSystemGetInstance2()->GetDevice();
  const size_t calls = zeld3d9::CountedCalls(device);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Frame(*effect, drawing);
    engine += Seconds(start);
    start = std::chrono::steady_clock::now();
    PlainFrame(plain, buffers, kFrame);
    benchmark::DoNotOptimize(buffers.positions.data());
    benchmark::ClobberMemory();
    loop += Seconds(start);
  }
  state.counters["engine_us"] = benchmark::Counter(engine * 1e6 / state.iterations());
  state.counters["plain_us"] = benchmark::Counter(loop * 1e6 / state.iterations());
  state.counters["drawing_us"] = benchmark::Counter(drawing * 1e6 / state.iterations());
  state.counters["device_calls_per_frame"] =
      benchmark::Counter(double(zeld3d9::CountedCalls(device) - calls) / double(state.iterations()));
  // What an empty frame of the recording device costs, for reading drawing_us.
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const auto empty = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    render->BeginRender();
    render->EndRender();
  }
  state.counters["empty_frame_us"] = benchmark::Counter(Seconds(empty) * 1e6 / 100);
  state.counters["ratio"] = loop > 0.0 ? engine / loop : 0.0;
}
BENCHMARK(BM_UpdateAgainstPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

template <int kModifiers>
void BM_ModifiersAgainstPlainLoop(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("no recording render system");
  const std::string name = "Data/Particles/Mods" + std::to_string(kModifiers);
  auto effect = Started(std::wstring(name.begin(), name.end()).c_str());
  if (!effect || effect->GetLiveCount() != kEmitters * kPerEmitter) return state.SkipWithError("effect not loaded");
  if ((*effect)[0]->Modifiers().Count() != kModifiers) return state.SkipWithError("modifiers not loaded");
  std::vector<SPlain> plain(kEmitters * kPerEmitter);
  for (size_t i = 0; i < plain.size(); ++i) {
    plain[i] = SPlain{};
    plain[i].sx = 30.0f + i % 7;
    plain[i].sz = 40.0f;
    plain[i].iz = -50.0f;
    plain[i].resistance = 0.001f;
    plain[i].rate = 1.0f;
    plain[i].startOpacity = plain[i].r = plain[i].startScaleX = plain[i].startScaleY = plain[i].startScaleZ = 1.0f;
    plain[i].startOverlay = 0.5f;
    plain[i].life = 100.0f;
  }
  SPlainBuffers buffers;
  buffers.positions.assign(plain.size() * 30, 0.0f);
  buffers.normal.assign(plain.size() * 6, 0);
  buffers.overlay.assign(plain.size() * 6, 0);
  const moru_bench::SPaired pair = moru_bench::RunPaired(
      state,
      [&] {
        const double start = moru_bench::ThreadSeconds();
        effect->Update(kFrame, nullptr);
        return moru_bench::ThreadSeconds() - start;
      },
      [&] {
        const double start = moru_bench::ThreadSeconds();
        PlainFrame<kModifiers>(plain, buffers, kFrame);
        benchmark::DoNotOptimize(buffers.positions.data());
        benchmark::ClobberMemory();
        return moru_bench::ThreadSeconds() - start;
      });
  moru_bench::ReportPaired(state, pair, "engine_us", "plain_us", "ratio", 1e6);
}
BENCHMARK_TEMPLATE(BM_ModifiersAgainstPlainLoop, 0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_ModifiersAgainstPlainLoop, 4)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_ModifiersAgainstPlainLoop, 8)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_DyingAgainstOrdinary(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("no recording render system");
  auto brief = std::make_unique<ParticleEngine::CParticleEffect>();
  auto steady = Started(L"Data/Particles/Steady");
  if (!steady || !brief->LoadEffect(L"Data/Particles/Brief", 0, nullptr, 0x10009))
    return state.SkipWithError("effects not loaded");
  double dying = 0.0, ordinary = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    brief->Start(1, 0.0f);
    brief->Update(0.001f, nullptr);
    const int live = brief->GetLiveCount();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    brief->Update(0.1f, nullptr);
    dying += Seconds(start);
    if (live != kEmitters * kPerEmitter || brief->GetLiveCount() != 0) return state.SkipWithError("not all died");
    start = std::chrono::steady_clock::now();
    steady->Update(kFrame, nullptr);
    ordinary += Seconds(start);
  }
  state.counters["dying_us"] = benchmark::Counter(dying * 1e6 / state.iterations());
  state.counters["ordinary_us"] = benchmark::Counter(ordinary * 1e6 / state.iterations());
  state.counters["ratio"] = ordinary > 0.0 ? dying / ordinary : 0.0;
}
BENCHMARK(BM_DyingAgainstOrdinary)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
