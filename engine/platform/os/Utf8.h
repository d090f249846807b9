// The engine's UTF-8 encoder and decoder. Wide text holds UTF-16 units (one unit per wchar_t,
// as on the system the engine was designed for); each unit is coded on its own as one to three
// bytes, so surrogate halves travel as two three-byte sequences. Neither side validates.
#pragma once

#include <cstddef>

namespace zel {

// Encodes `text` into `out` (capacity `size` bytes, always terminated when size > 0).
// A unit whose bytes would reach `size` ends the output there. Returns the bytes written
// (at most size - 1); a null text returns 0.
int WideToUtf8(const wchar_t* text, char* out, int size);

// Decodes `text` into `out` (capacity `capacity` units, terminated when capacity > 0).
// Stops at a zero byte, at a sequence cut by a zero byte, or when capacity - 1 units are
// stored. Returns the number of units stored.
int Utf8ToWide(const char* text, wchar_t* out, int capacity);

}  // namespace zel
