/*
 * Joins path parts and turns wide text into UTF-8. AppendPath holds the seam rule, and both
 * AppendPathBuffer and JoinPath go through it, so a change there reaches all three. WideToUtf8
 * stands apart and shares no state with them.
 */
#include "app/PathText.h"

#include <cstdint>
#include <cwchar>

namespace {

bool IsSeparator(wchar_t c, wchar_t a, wchar_t b) { return c == a || c == b; }

}  // namespace

void AppendPath(std::wstring& path, const wchar_t* part, wchar_t a, wchar_t b) {
  if (!part || !part[0]) return;
  if (path.empty()) {
    path = part;
    return;
  }
  const bool ends = IsSeparator(path.back(), a, b);
  const bool starts = IsSeparator(part[0], a, b);
  // The seam is rewritten as `b` even when a separator is already there: "x\" and "/y" with
  // JoinPath's pair give "x/y". Only one leading separator of the part is dropped.
  if (ends) path.back() = b;
  else path.push_back(b);
  path.append(starts ? part + 1 : part);
}

void AppendPathBuffer(wchar_t* path, const wchar_t* part, wchar_t a, wchar_t b) {
  if (!path) return;
  std::wstring joined(path);
  AppendPath(joined, part, a, b);
  std::wmemcpy(path, joined.c_str(), joined.size() + 1);
}

std::wstring JoinPath(const std::wstring& path, const std::wstring& part) {
  std::wstring joined = path;
  AppendPath(joined, part.c_str(), L'\\', L'/');
  return joined;
}

int WideToUtf8(const wchar_t* text, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!text) return 0;
  int n = 0;
  for (; *text; ++text) {
    const uint32_t u = static_cast<uint32_t>(*text) & 0xFFFF;
    const int bytes = u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    // Keeps a byte for the terminator: with size 4 a three-byte unit fits at n = 0 but not at n =
    // 1.
    if (n + bytes >= size) break;
    if (bytes == 1) {
      out[n++] = static_cast<char>(u);
    } else if (bytes == 2) {
      out[n++] = static_cast<char>(0xC0 | (u >> 6));
      out[n++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out[n++] = static_cast<char>(0xE0 | (u >> 12));
      out[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  out[n] = 0;
  return n;
}
