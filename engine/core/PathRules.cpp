/*
 * Builds, joins and splits paths purely as text. The three NormalizePath forms share
 * AppendNormalized and differ in where the result goes: back into the buffer, swapped into the
 * string, or added to the end of a target. AppendPath does not normalize its inputs beyond the
 * seam, and the extract functions both cut at NameStart, so folder plus name gives back the whole
 * path.
 */
#include "core/PathRules.h"

#include <cwctype>

#include "platform/os/WideCase.h"

namespace zel {

namespace {

// An initial reservation to spare reallocations, not a limit: longer paths still grow the string.
const size_t kPathCapacity = 500;

bool IsBlank(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

void AppendNormalized(const wchar_t* source, std::wstring& target, wchar_t replace,
                      wchar_t separator, bool keepAfterColon) {
  if (!source) return;
  while (*source && IsBlank(*source)) ++source;
  const size_t start = target.size();
  wchar_t lastOther = 0;
  for (; *source; ++source) {
    wchar_t c = *source == replace ? separator : *source;
    if (c == separator) {
      const bool afterSeparator = target.size() > start && target.back() == separator;
      if (afterSeparator && !(keepAfterColon && lastOther == L':')) continue;
      target += c;
    } else {
      c = zelos::LowerCase(c);
      target += c;
      // Separators do not update lastOther, so it still holds ':' throughout a run that follows a
      // colon, and the run is kept whatever its length.
      lastOther = c;
    }
  }
  while (target.size() > start && IsBlank(target.back())) target.pop_back();
}

}  // namespace

void NormalizePath(wchar_t* path, wchar_t replace, wchar_t separator, bool keepAfterColon) {
  if (!path) return;
  std::wstring normal;
  AppendNormalized(path, normal, replace, separator, keepAfterColon);
  // The normal form is never longer than the source, so it fits in place.
  normal.copy(path, normal.size());
  path[normal.size()] = 0;
}

void NormalizePath(std::wstring& path, wchar_t replace, wchar_t separator, bool keepAfterColon) {
  std::wstring normal;
  AppendNormalized(path.c_str(), normal, replace, separator, keepAfterColon);
  path.swap(normal);
}

void NormalizePath(const wchar_t* source, std::wstring& target, wchar_t replace,
                   wchar_t separator, bool keepAfterColon) {
  if (target.capacity() < kPathCapacity) target.reserve(kPathCapacity);
  AppendNormalized(source, target, replace, separator, keepAfterColon);
}

void AppendPath(std::wstring& path, const wchar_t* part, wchar_t replace, wchar_t separator) {
  if (!part || !*part) return;
  if (path.empty()) {
    path = part;
    return;
  }
  const bool pathEnds = path.back() == replace || path.back() == separator;
  const bool partBegins = *part == replace || *part == separator;
  // The seam gets exactly one separator, always written as `separator`.
  if (pathEnds) {
    // Overwriting the last character turns a `replace` at the end into `separator`: "a\" joined
    // with "/b" gives "a/b", the part's own leading separator being skipped below.
    path.back() = separator;
  } else {
    path += separator;
  }
  if (partBegins) ++part;
  path += part;
}

void AppendPath(std::wstring& path, const std::wstring& part, wchar_t replace,
                wchar_t separator) {
  AppendPath(path, part.c_str(), replace, separator);
}

void AddTrailingSeparator(std::wstring& path, wchar_t separator) {
  if (!path.empty() && !IsSeparator(path.back())) path += separator;
}

void RemoveLeadingSeparators(std::wstring& path) {
  size_t n = 0;
  while (n < path.size() && IsSeparator(path[n])) ++n;
  path.erase(0, n);
}

bool IsFullPath(const wchar_t* path) {
  if (!path || !*path) return false;
  if (*path == L'/') return true;
  for (; *path; ++path) {
    if (*path == L':') return true;
    // The first of these characters decides: "c:x" is full, but "a/b:c" is not, since the '/'
    // comes before the colon.
    if (*path == L'.' || IsSeparator(*path)) return false;
  }
  return false;
}

namespace {

// Index just past the last '/', '\' or ':' of the path (0 when it has none).
size_t NameStart(const wchar_t* path) {
  size_t start = 0;
  for (size_t i = 0; path[i]; ++i) {
    if (IsSeparator(path[i]) || path[i] == L':') start = i + 1;
  }
  return start;
}

}  // namespace

void ExtractFileName(const wchar_t* path, std::wstring& name) {
  if (path) name += path + NameStart(path);
}

void ExtractFilePath(const wchar_t* path, std::wstring& folder) {
  if (path) folder.append(path, NameStart(path));
}

int CopyWideString(wchar_t* buffer, int size, const wchar_t* source) {
  if (!buffer || size <= 1) return 0;
  int n = 0;
  if (source) {
    // One place is kept for the terminator: with size 4, "abcdef" is stored as "abc" and 3 is
    // returned.
    for (; n < size - 1 && source[n]; ++n) buffer[n] = source[n];
  }
  buffer[n] = 0;
  return n;
}

}  // namespace zel
