// The scrambled texture container: the 32-bit little-endian value 2798, the bytes "ZEL", then a
// JPEG or TGA file with every byte passed through ScrambleTextureByte. The transform is a fixed
// per-byte bijection (an exclusive-or and a rotation); UnscrambleTextureByte is its inverse. The
// loader, the container tool and the tests share these, so there is one transform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelcore {

const uint32_t kScrambledTextureTag = 2798;
const size_t kScrambledTextureHeader = 7;

inline uint8_t ScrambleTextureByte(uint8_t value) {
  const uint8_t mixed = uint8_t(value ^ 0xA7u);
  return uint8_t((mixed << 3) | (mixed >> 5));
}

inline uint8_t UnscrambleTextureByte(uint8_t value) {
  return uint8_t(((value >> 3) | (value << 5)) ^ 0xA7u);
}

// True when `data` starts with the container's header.
bool IsScrambledTexture(const uint8_t* data, size_t size);
// The container holding `file`.
std::vector<uint8_t> ScrambleTextureFile(const uint8_t* file, size_t size);
// The file inside a container; false (out empty) when `data` is not one.
bool UnscrambleTextureFile(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

}  // namespace zelcore
