// Writes TGA files for the tests that load textures: plain (types 2 and 3) or run-length coded
// (types 10 and 11), stored top row first or bottom row first, with an optional image ID and
// colour-map block so that a reader has to skip them. Pixels are always stored as 4 bytes
// (B, G, R, A); the depth field is only what the header says, so a test can make a file
// whose header claims another depth.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace moru_test {

struct STgaLayout {
  int type = 2;          // 2 or 3 plain; any other (10, 11) run-length coded
  int depth = 32;        // header field only
  bool topDown = false;  // descriptor bit 0x20
  int idLength = 0;      // bytes of image ID after the header
  bool colourMap = false;  // a 768-byte colour-map block after the ID
};

// The colour of pixel (x, y), y = 0 being the image's top row: B in the low byte, then G, R, A.
typedef std::function<uint32_t(int x, int y)> TgaPixel;

// The bytes of a width x height TGA file of `pixel`.
std::string MakeTgaFile(int width, int height, const TgaPixel& pixel, const STgaLayout& layout = STgaLayout());
// The same written to `path`; false when the file cannot be written.
bool WriteTgaFile(const std::string& path, int width, int height, const TgaPixel& pixel,
                  const STgaLayout& layout = STgaLayout());

}  // namespace moru_test
