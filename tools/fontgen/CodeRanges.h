// The character codes a generated font covers, as a list of inclusive ranges. The engine's font
// description names each glyph by one UTF-16 unit, so only codes of the Basic Multilingual
// Plane outside the surrogate block can be asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelfontgen {

struct SCodeRange {
  uint32_t first = 0;
  uint32_t last = 0;
};

class CCodeRanges {
 public:
  // Basic Latin and Latin-1 (printable), Cyrillic, Hebrew and U+25A1, the glyph the engine
  // draws for characters a font lacks.
  static CCodeRanges Default();

  // Reads "0020-007E,U+0400-U+04FF,25A1": comma-separated hexadecimal codes or ranges, an
  // optional "U+" before each code. Returns false with a message (and `out` untouched) for an
  // empty list, a bad number, a reversed range, a code above U+FFFF or one in the surrogates.
  static bool Parse(const std::string& text, CCodeRanges& out, std::string& error);

  void Add(uint32_t first, uint32_t last);
  const std::vector<SCodeRange>& Ranges() const { return m_ranges; }
  // Every code of the ranges once, ascending.
  std::vector<uint32_t> Codes() const;

 private:
  std::vector<SCodeRange> m_ranges;
};

}  // namespace zelfontgen
