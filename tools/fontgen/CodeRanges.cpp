// Parsing and expanding the code ranges of a generated font.
#include "CodeRanges.h"

#include <algorithm>
#include <cctype>

namespace zelfontgen {

namespace {

// Turns a comma-separated list of hexadecimal codes into inclusive ranges and expands those into a
// sorted list. Parse splits the text, has ParseCode read each number and Representable check the
// bounds, and gathers the ranges in a local object that replaces the caller's only once the whole
// text has passed. Ranges are kept as added, overlapping or not; Codes settles order and repeats.
bool ParseCode(std::string text, uint32_t& code) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  // Needs a character after the prefix, so a bare "U+" is left whole and fails the digit test at
  // its first letter.
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') text.erase(0, 2);
  // Six digits at most keep the value within 0xFFFFFF, so the sum below cannot overflow.
  if (text.empty() || text.size() > 6) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  code = value;
  return true;
}

bool Representable(uint32_t code) { return code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF); }

}  // namespace

CCodeRanges CCodeRanges::Default() {
  CCodeRanges ranges;
  ranges.Add(0x0020, 0x007E);
  ranges.Add(0x00A0, 0x00FF);
  ranges.Add(0x0400, 0x04FF);
  ranges.Add(0x0590, 0x05FF);
  ranges.Add(0x25A1, 0x25A1);
  return ranges;
}

bool CCodeRanges::Parse(const std::string& text, CCodeRanges& out, std::string& error) {
  CCodeRanges parsed;
  size_t start = 0;
  // With <=, an empty text or a trailing comma still yields an empty item, which ParseCode
  // rejects.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    const size_t dash = item.find('-');
    uint32_t first = 0;
    uint32_t last = 0;
    const bool ok = dash == std::string::npos
                        ? ParseCode(item, first) && ((last = first), true)
                        : ParseCode(item.substr(0, dash), first) && ParseCode(item.substr(dash + 1), last);
    if (!ok) {
      error = "bad code range \"" + item + "\" (expected hexadecimal codes such as 0400-04FF)";
      return false;
    }
    if (first > last) {
      error = "code range \"" + item + "\" runs backwards";
      return false;
    }
    // Both ends can be valid with the surrogates between them, as in D7FF-E000, hence the last
    // test.
    if (!Representable(first) || !Representable(last) || (first < 0xD800 && last > 0xDFFF)) {
      error = "code range \"" + item + "\" leaves the codes a font description can name "
              "(U+0000-U+FFFF without the surrogates D800-DFFF)";
      return false;
    }
    parsed.Add(first, last);
    start = comma + 1;
  }
  out = parsed;
  return true;
}

void CCodeRanges::Add(uint32_t first, uint32_t last) { m_ranges.push_back({first, last}); }

std::vector<uint32_t> CCodeRanges::Codes() const {
  std::vector<uint32_t> codes;
  for (const SCodeRange& r : m_ranges) {
    for (uint32_t c = r.first; c <= r.last; ++c) codes.push_back(c);
  }
  // unique drops only adjacent repeats, so the sort must come first.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace zelfontgen
