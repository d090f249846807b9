// A 30 s stereo Ogg Vorbis file decoded whole into an OpenAL buffer by the engine's buffer
// loader (through the file object and the file system), against vorbisfile alone decoding the
// same file into memory, each iteration doing both. The ratio is the counter "ratio".
#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <string>
#include <vector>

#include "Paired.h"
#include "sound/SoundBufferWinPC.h"
#include "sound/SoundSystemWinPC.h"

namespace {

const std::string kFixtures = std::string(MORU_BINARY_DIR) + "/sound-fixtures";
const std::string kFile = kFixtures + "/tone440_30s_stereo.ogg";

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// One whole-buffer load through the engine: its seconds, or -1.
double EngineOnce(const std::wstring& file) {
  const double start = moru_bench::ThreadSeconds();
  zelsound::CSoundBufferWinPC buffer;
  if (!buffer.Load(file.c_str())) return -1.0;
  buffer.DelRef();
  buffer.Release();
  return moru_bench::ThreadSeconds() - start;
}

// One decode of the file into memory through vorbisfile alone: its seconds, or -1.
double VorbisfileOnce() {
  const double start = moru_bench::ThreadSeconds();
  OggVorbis_File decoder;
  if (ov_fopen(kFile.c_str(), &decoder) < 0) return -1.0;
  const vorbis_info* info = ov_info(&decoder, -1);
  std::vector<char> data(size_t(ov_pcm_total(&decoder, -1)) * size_t(info->channels) * 2);
  size_t filled = 0;
  int section = 0;
  while (filled < data.size()) {
    const long got = ov_read(&decoder, data.data() + filled, int(std::min<size_t>(4096, data.size() - filled)), 0, 2, 1, &section);
    if (got <= 0) break;
    filled += size_t(got);
  }
  benchmark::DoNotOptimize(data.data());
  ov_clear(&decoder);
  return moru_bench::ThreadSeconds() - start;
}

// The engine's load against vorbisfile alone, each iteration doing both.
void BM_EngineAgainstVorbisfile(benchmark::State& state) {
  const std::wstring file = Wide(kFile);
  const moru_bench::SPaired pair =
      moru_bench::RunPaired(state, [&file] { return EngineOnce(file); }, [] { return VorbisfileOnce(); });
  if (!pair.ok) return state.SkipWithError("the file did not load");
  moru_bench::ReportPaired(state, pair, "engine_ms", "vorbisfile_ms", "ratio", 1e3);
}
BENCHMARK(BM_EngineAgainstVorbisfile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (std::system(("test -f '" + kFile + "' || '" MORU_SOURCE_DIR "/scripts/make-sound-fixtures.sh' '" + kFixtures + "'").c_str()) != 0)
    return 1;
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  if (!system->Init(5, nullptr)) return std::fprintf(stderr, "no sound device\n"), 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zelsound::GlobalSoundSystemDestroy();
  return 0;
}
