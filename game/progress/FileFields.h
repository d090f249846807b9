// Little-endian fields of the save files, one at a time on a C stream. Every function returns
// false when the stream could not give or take the whole field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zelplay {

inline bool ReadBytes(FILE* stream, uint8_t* bytes, size_t count) {
  return std::fread(bytes, 1, count, stream) == count;
}

inline bool ReadField(FILE* stream, uint8_t& value) { return ReadBytes(stream, &value, 1); }

inline bool ReadField(FILE* stream, uint16_t& value) {
  uint8_t b[2];
  if (!ReadBytes(stream, b, 2)) return false;
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

inline bool ReadField(FILE* stream, int32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(stream, b, 4)) return false;
  const uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  value = static_cast<int32_t>(bits);
  return true;
}

inline bool ReadField(FILE* stream, float& value) {
  int32_t bits = 0;
  if (!ReadField(stream, bits)) return false;
  std::memcpy(&value, &bits, 4);
  return true;
}

inline bool ReadField(FILE* stream, bool& value) {
  uint8_t byte = 0;
  if (!ReadField(stream, byte)) return false;
  value = byte != 0;
  return true;
}

inline bool WriteField(FILE* stream, uint8_t value) { return std::fwrite(&value, 1, 1, stream) == 1; }

inline bool WriteField(FILE* stream, bool value) { return WriteField(stream, uint8_t(value ? 1 : 0)); }

inline bool WriteField(FILE* stream, uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return std::fwrite(b, 1, 2, stream) == 2;
}

inline bool WriteField(FILE* stream, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                        static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return std::fwrite(b, 1, 4, stream) == 4;
}

inline bool WriteField(FILE* stream, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return WriteField(stream, bits);
}

// The stream's length (the position is left at the start); false when a seek fails.
inline bool StreamSize(FILE* stream, long& size) {
  if (std::fseek(stream, 0, SEEK_END) != 0) return false;
  size = std::ftell(stream);
  return size >= 0 && std::fseek(stream, 0, SEEK_SET) == 0;
}

}  // namespace zelplay
