// printf-style formatting into fixed wide and narrow buffers.
//
// The wide form follows the conventions the engine's format strings were written for: in a wide
// format both "%s" and "%ls" take a wide string and "%c" a wide character, while "%hs" and "%S"
// take a narrow (UTF-8) string and "%hc" a narrow character. Numbers use the C library's
// conversions. "%n" is refused (written literally). Output is always terminated and cut to the
// buffer; the result is the number of units stored, never negative.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace zel {

int VFormatW(wchar_t* out, size_t capacity, const wchar_t* format, va_list args);
int FormatW(wchar_t* out, size_t capacity, const wchar_t* format, ...);

int VFormatA(char* out, size_t capacity, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
int FormatA(char* out, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Copies at most capacity - 1 units of `text` and terminates; null text gives "".
// Returns the units copied.
size_t CopyW(wchar_t* out, size_t capacity, const wchar_t* text);
size_t CopyA(char* out, size_t capacity, const char* text);

}  // namespace zel
