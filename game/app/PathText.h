// The program's small path and text operations: joining a path part with exactly one separator
// at the seam, and the UTF-8 form of a wide text; the split at delimiters comes with them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/StringSplit.h"

// Joins `part` to `path` with one separator at the seam, written as `b`; `a` and `b` both count
// as separators where the two meet. A null or empty part changes nothing; an empty path becomes
// the part.
void AppendPath(std::wstring& path, const wchar_t* part, wchar_t a, wchar_t b);
// The same in place on a terminated buffer, which the caller makes large enough.
void AppendPathBuffer(wchar_t* path, const wchar_t* part, wchar_t a, wchar_t b);
// The joined path of the configuration and the start-up code ('\' and '/' meet as '/').
std::wstring JoinPath(const std::wstring& path, const std::wstring& part);

// Writes the UTF-8 form of `text` into `out` (capacity `size`, always terminated when size > 0),
// each UTF-16 unit on its own; stops before a unit that would not fit. Returns the bytes
// written without the terminator.
int WideToUtf8(const wchar_t* text, char* out, int size);
