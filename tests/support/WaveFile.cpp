/*
 * Checks the RIFF and WAVE marks, walks the chunks up to the sample data, and averages each
 * frame's channels into one mono sample. The format chunk has to come before the data chunk,
 * because the walk ends there. The peak helper works on any sample list, and gives 0 for an empty
 * one.
 */
#include "support/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace moru_test {

namespace {

uint32_t U32(const std::string& b, size_t at) {
  // The uint8_t casts keep bytes from 0x80 up from being sign-extended into the higher bits.
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

}  // namespace

bool ReadWave(const std::string& bytes, SWave& wave) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return false;
  wave.riffSize = U32(bytes, 4);
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = U32(bytes, at + 4);
    if (id == "fmt ") {
      wave.format = U16(bytes, at + 8);
      wave.channels = U16(bytes, at + 10);
      wave.rate = int(U32(bytes, at + 12));
      wave.bits = U16(bytes, at + 22);
      if (wave.format == 0xFFFE && size >= 40) wave.format = U16(bytes, at + 32);  // the sub-format
    } else if (id == "data") {
      wave.dataSize = size;
      wave.dataOffset = uint32_t(at + 8);
      break;
    }
    // Chunks are padded to even length: a size of 5 advances 14 bytes.
    at += 8 + size + (size & 1);
  }
  // A data offset of 0 means no data chunk was met, since a real one is at least 20.
  if (wave.format != 3 || wave.bits != 32 || wave.channels < 1 || !wave.dataOffset) return false;
  // The smaller size wins when the header claims more than the file holds, and a partial last
  // frame is dropped: 20 stereo bytes give 2 frames.
  const size_t frames = std::min<size_t>(wave.dataSize, bytes.size() - wave.dataOffset) / 4 / size_t(wave.channels);
  wave.mono.resize(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (int c = 0; c < wave.channels; ++c) {
      float v = 0.0f;
      std::memcpy(&v, bytes.data() + wave.dataOffset + (f * size_t(wave.channels) + size_t(c)) * 4, 4);
      sum += v;
    }
    wave.mono[f] = sum / float(wave.channels);
  }
  return true;
}

float PeakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

}  // namespace moru_test
