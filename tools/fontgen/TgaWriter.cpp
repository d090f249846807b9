// Field-by-field TGA writing for CTgaWriter.
#include "TgaWriter.h"

#include "FileOutput.h"

namespace zelfontgen {

namespace {

void PutU8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }
void PutU16(std::string& out, unsigned value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}

std::vector<uint32_t> WhiteWithAlpha(const std::vector<uint8_t>& alpha) {
  std::vector<uint32_t> argb;
  argb.reserve(alpha.size());
  for (uint8_t a : alpha) argb.push_back(uint32_t(a) << 24 | 0x00FFFFFFu);
  return argb;
}

}  // namespace

std::string CTgaWriter::Encode(int width, int height, const std::vector<uint8_t>& alpha) {
  return EncodeColour(width, height, WhiteWithAlpha(alpha));
}

std::string CTgaWriter::EncodeColour(int width, int height, const std::vector<uint32_t>& argb) {
  if (width < 1 || width > 65535 || height < 1 || height > 65535 ||
      argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return std::string();
  }
  std::string out;
  out.reserve(18 + argb.size() * 4);
  PutU8(out, 0);     // image ID length
  PutU8(out, 0);     // no colour map
  PutU8(out, 2);     // uncompressed true colour
  PutU16(out, 0);    // colour map: first entry, length, entry size
  PutU16(out, 0);
  PutU8(out, 0);
  PutU16(out, 0);    // x and y origin
  PutU16(out, 0);
  PutU16(out, static_cast<unsigned>(width));
  PutU16(out, static_cast<unsigned>(height));
  PutU8(out, 32);    // bits a pixel
  PutU8(out, 0x28);  // eight alpha bits, first row is the top row
  for (uint32_t c : argb) {
    PutU8(out, c);        // B
    PutU8(out, c >> 8);   // G
    PutU8(out, c >> 16);  // R
    PutU8(out, c >> 24);  // A
  }
  return out;
}

bool CTgaWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& alpha,
                       std::string& error) {
  return WriteColour(path, width, height, WhiteWithAlpha(alpha), error);
}

bool CTgaWriter::WriteColour(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                             std::string& error) {
  const std::string bytes = EncodeColour(width, height, argb);
  if (bytes.empty()) {
    error = "cannot make a TGA of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return false;
  }
  return WriteWholeFile(path, bytes, error);
}

}  // namespace zelfontgen
