// A 30 s stereo Ogg Vorbis file decoded whole into an OpenAL buffer by the engine's buffer
// loader (through the file object and the file system), against vorbisfile alone decoding the
// same file into memory. Prints the ratio of the two at the end of the run.
#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "sound/SoundBufferWinPC.h"
#include "sound/SoundSystemWinPC.h"

namespace {

const std::string kFixtures = std::string(MORU_BINARY_DIR) + "/sound-fixtures";
const std::string kFile = kFixtures + "/tone440_30s_stereo.ogg";

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void EngineWholeBuffer(benchmark::State& state) {
  const std::wstring file = Wide(kFile);
  for (auto _ : state) {
    zelsound::CSoundBufferWinPC buffer;
    if (!buffer.Load(file.c_str())) {
      state.SkipWithError("the engine could not load the file");
      return;
    }
    buffer.DelRef();
    buffer.Release();
  }
}
BENCHMARK(EngineWholeBuffer)->Unit(benchmark::kMillisecond);

void VorbisfileAlone(benchmark::State& state) {
  for (auto _ : state) {
    OggVorbis_File decoder;
    if (ov_fopen(kFile.c_str(), &decoder) < 0) {
      state.SkipWithError("vorbisfile could not open the file");
      return;
    }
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
  }
}
BENCHMARK(VorbisfileAlone)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each benchmark to print their ratio.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (std::system(("test -f '" + kFile + "' || '" MORU_SOURCE_DIR "/scripts/make-sound-fixtures.sh' '" + kFixtures + "'").c_str()) != 0)
    return 1;
  zelsound::CSoundSystemWinPC* system = zelsound::CGlobalSoundSystemGetInstance2();
  system->SetUpdateThreadEnabled(false);
  if (!system->Init(5, nullptr)) return std::fprintf(stderr, "no sound device\n"), 1;
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double engine = reporter.m_times["EngineWholeBuffer"], alone = reporter.m_times["VorbisfileAlone"];
  if (engine > 0 && alone > 0) std::printf("engine / vorbisfile alone: %.3f\n", engine / alone);
  benchmark::Shutdown();
  zelsound::GlobalSoundSystemDestroy();
  return 0;
}
