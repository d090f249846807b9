// The scrambled texture container's whole-file forms.
#include "render/TextureScramble.h"

namespace zelcore {

// Recognises, builds and opens the scrambled container, working byte by byte on whole files in
// memory.
bool IsScrambledTexture(const uint8_t* data, size_t size) {
  if (!data || size < kScrambledTextureHeader) return false;
  const uint32_t tag = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                       uint32_t(data[3]) << 24;
  return tag == kScrambledTextureTag && data[4] == 'Z' && data[5] == 'E' && data[6] == 'L';
}

// A null `file` gives the seven header bytes alone, whatever `size` says.
std::vector<uint8_t> ScrambleTextureFile(const uint8_t* file, size_t size) {
  std::vector<uint8_t> out = {uint8_t(kScrambledTextureTag & 0xFF), uint8_t(kScrambledTextureTag >> 8),
                              0, 0, 'Z', 'E', 'L'};
  out.reserve(kScrambledTextureHeader + size);
  for (size_t i = 0; file && i < size; ++i) out.push_back(ScrambleTextureByte(file[i]));
  return out;
}

// `data` must not point into `out`, which is cleared before `data` is read. A bare seven-byte
// header succeeds with `out` empty.
bool UnscrambleTextureFile(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  if (!IsScrambledTexture(data, size)) return false;
  out.reserve(size - kScrambledTextureHeader);
  for (size_t i = kScrambledTextureHeader; i < size; ++i) out.push_back(UnscrambleTextureByte(data[i]));
  return true;
}

}  // namespace zelcore
