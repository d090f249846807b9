// The WAV files that OpenAL Soft's wave back end records (32-bit float samples), read back and
// mixed to mono for tests that check what was heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moru_test {

struct SWave {
  int format = 0, channels = 0, rate = 0, bits = 0;
  uint32_t riffSize = 0, dataSize = 0, dataOffset = 0;
  std::vector<float> mono;
};

// False unless the bytes are a float WAV file with a data chunk.
bool ReadWave(const std::string& bytes, SWave& wave);
// The largest magnitude among the samples.
float PeakOf(const std::vector<float>& samples);

}  // namespace moru_test
