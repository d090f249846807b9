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

}  // namespace

std::string CTgaWriter::Encode(int width, int height, const std::vector<uint8_t>& alpha) {
  if (width < 1 || width > 65535 || height < 1 || height > 65535 ||
      alpha.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return std::string();
  }
  std::string out;
  out.reserve(18 + alpha.size() * 4);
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
  for (uint8_t a : alpha) {
    out.append(3, static_cast<char>(0xFF));
    PutU8(out, a);
  }
  return out;
}

bool CTgaWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& alpha,
                       std::string& error) {
  const std::string bytes = Encode(width, height, alpha);
  if (bytes.empty()) {
    error = "cannot make a TGA of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return false;
  }
  return WriteWholeFile(path, bytes, error);
}

}  // namespace zelfontgen
