// Writes a coverage map as the texture file the engine's TGA reader takes: an uncompressed
// true-colour TGA of 32 bits a pixel, rows top first, every pixel white with the coverage as
// its alpha, so that the font's colour material tints it; or any colours (the other data tools
// write their textures with it). Sides up to 65535 pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelfontgen {

class CTgaWriter {
 public:
  // The file's bytes: an 18-byte header (no image ID, no colour map, type 2, depth 32,
  // descriptor 0x28: eight alpha bits, first row on top), then B, G, R, A per pixel. Empty when
  // a side is outside 1 to 65535 or `alpha` does not hold width x height bytes.
  static std::string Encode(int width, int height, const std::vector<uint8_t>& alpha);
  // False with a message when encoding or writing fails.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& alpha,
                    std::string& error);
  // The same file from colours: one 0xAARRGGBB value a pixel, rows top first.
  static std::string EncodeColour(int width, int height, const std::vector<uint32_t>& argb);
  static bool WriteColour(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                          std::string& error);
};

}  // namespace zelfontgen
