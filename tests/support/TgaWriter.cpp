// TGA output for texture fixtures.
#include "support/TgaWriter.h"

#include <vector>

#include "support/TestSupport.h"

namespace moru_test {

namespace {

// Shifting takes the low byte first, so the file gets B, G, R, A whatever the host's byte order.
void PutPixel(std::string& out, uint32_t pixel) {
  for (int i = 0; i < 4; ++i) out.push_back(char((pixel >> (8 * i)) & 0xFF));
}

// Run-length packets across row ends: runs of equal pixels, else raw packets.
void PutRunLength(std::string& out, const std::vector<uint32_t>& pixels) {
  size_t i = 0;
  while (i < pixels.size()) {
    // A packet holds at most 128 pixels, as its low seven bits store the count less one: 300 equal
    // pixels become runs of 128, 128 and 44, with heads 0xFF, 0xFF and 0xAB.
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run >= 2) {
      out.push_back(char(0x80 | (run - 1)));
      PutPixel(out, pixels[i]);
      i += run;
      continue;
    }
    // The raw packet stops before a pixel that equals its successor, leaving that pair to the next
    // run. A B B gives head 0x00 with A, then 0x81 with B. The bounds test lets the very last
    // pixel join the packet.
    size_t raw = 1;
    while (i + raw < pixels.size() && raw < 128 &&
           !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1])) {
      ++raw;
    }
    out.push_back(char(raw - 1));
    for (size_t k = 0; k < raw; ++k) PutPixel(out, pixels[i + k]);
    i += raw;
  }
}

}  // namespace

std::string MakeTgaFile(int width, int height, const TgaPixel& pixel, const STgaLayout& layout) {
  // Header fields not set below stay zero. Sizes go low byte first: a width of 300 is stored as
  // 0x2C, 0x01.
  std::string out(18, '\0');
  out[0] = char(layout.idLength);
  out[1] = char(layout.colourMap ? 1 : 0);
  out[2] = char(layout.type);
  out[12] = char(width & 0xFF);
  out[13] = char(width >> 8);
  out[14] = char(height & 0xFF);
  out[15] = char(height >> 8);
  out[16] = char(layout.depth);
  out[17] = char(layout.topDown ? 0x28 : 0x08);
  out += std::string(size_t(layout.idLength), 'i');
  if (layout.colourMap) out += std::string(768, 'm');
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0));
  for (int row = 0; row < height; ++row) {
    // Rows are gathered in file order: bottom-up with height 3, the first row stored asks for y =
    // 2.
    const int y = layout.topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
  }
  if (layout.type == 2 || layout.type == 3) {
    for (uint32_t p : pixels) PutPixel(out, p);
  } else {
    PutRunLength(out, pixels);
  }
  return out;
}

bool WriteTgaFile(const std::string& path, int width, int height, const TgaPixel& pixel,
                  const STgaLayout& layout) {
  return WriteFile(path, MakeTgaFile(width, height, pixel, layout));
}

}  // namespace moru_test
