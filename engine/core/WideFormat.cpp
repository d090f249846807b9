/*
 * Formats printf-style text into caller-supplied buffers. The wide form walks the format itself:
 * it parses each conversion, hands numbers to snprintf through a rebuilt narrow pattern, and lays
 * out strings and characters on its own, because the meaning of "%s" and "%c" here differs from
 * the C library's. Output goes through a sink that drops what does not fit, so parsing and
 * argument reading go on after the buffer is full. The narrow form leaves the whole job to
 * vsnprintf and only adjusts its result.
 */
#include "core/WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/os/Utf8.h"

namespace zel {

namespace {

// Appends to a fixed buffer, dropping what does not fit.
struct WideSink {
  wchar_t* out;
  size_t capacity;
  size_t length = 0;

  // Keeps one unit free for the terminator: a capacity of 4 stores at most 3 units.
  void Put(wchar_t c) {
    if (length + 1 < capacity) out[length++] = c;
  }
  // Widens byte by byte without decoding, which suits the ASCII text of the number paths; UTF-8
  // strings go through Utf8ToWide instead.
  void PutNarrow(const char* s) {
    for (; *s; ++s) Put(static_cast<wchar_t>(static_cast<unsigned char>(*s)));
  }
  void Pad(int count, wchar_t c) {
    for (int i = 0; i < count; ++i) Put(c);
  }
};

enum class Length { None, HH, H, L, LL, BigL, Z, J, T };

// One string conversion with width, precision and the '-' flag.
void PutString(WideSink& sink, const wchar_t* text, bool left, int width, int precision) {
  if (!text) text = L"(null)";
  // The text must be terminated even when a precision is given, as its full length is measured
  // before the cut.
  size_t n = wcslen(text);
  if (precision >= 0 && static_cast<size_t>(precision) < n) n = static_cast<size_t>(precision);
  // Padding is worked out after the precision cut: L"abcdef" with width 5 and precision 3 gives
  // two spaces and "abc".
  const int pad = width > static_cast<int>(n) ? width - static_cast<int>(n) : 0;
  if (!left) sink.Pad(pad, L' ');
  for (size_t i = 0; i < n; ++i) sink.Put(text[i]);
  if (left) sink.Pad(pad, L' ');
}

}  // namespace

int VFormatW(wchar_t* out, size_t capacity, const wchar_t* format, va_list args) {
  if (!out || capacity == 0) return 0;
  WideSink sink{out, capacity};
  if (!format) {
    out[0] = 0;
    return 0;
  }
  va_list ap;
  // Arguments are taken from a copy, so the caller's list is not advanced.
  va_copy(ap, args);
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      sink.Put(*p++);
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      sink.Put(L'%');
      ++p;
      continue;
    }
    // Flags, width, precision, length: collected into a narrow pattern for the number paths.
    char pattern[32];
    size_t sl = 0;
    pattern[sl++] = '%';
    bool left = false;
    // The test of *p is needed because wcschr also finds the terminating zero; without it the loop
    // would run past the end of the format.
    while (*p && wcschr(L"-+ #0", *p)) {
      if (*p == L'-') left = true;
      // Flags beyond the 19th are read but not kept.
      if (sl < 20) pattern[sl++] = static_cast<char>(*p);
      ++p;
    }
    int width = -1;
    if (*p == L'*') {
      width = va_arg(ap, int);
      // A negative width argument means left alignment: -8 acts as '-' with width 8.
      if (width < 0) {
        left = true;
        width = -width;
      }
      ++p;
    } else {
      while (*p >= L'0' && *p <= L'9') {
        width = (width < 0 ? 0 : width) * 10 + (*p - L'0');
        // Capping at each digit keeps the next multiplication by 10 far from int overflow.
        if (width > 4096) width = 4096;
        ++p;
      }
    }
    int precision = -1;
    if (*p == L'.') {
      ++p;
      // A bare "." means precision 0. A negative '*' argument counts as no precision, both in the
      // pattern below and in PutString.
      precision = 0;
      if (*p == L'*') {
        precision = va_arg(ap, int);
        ++p;
      } else {
        while (*p >= L'0' && *p <= L'9') {
          precision = precision * 10 + (*p - L'0');
          if (precision > 4096) precision = 4096;
          ++p;
        }
      }
    }
    // A '-' that came from a negative '*' width is not in the pattern yet, so it is added before
    // the digits.
    if (left && sl < 20 && !memchr(pattern, '-', sl)) pattern[sl++] = '-';
    if (width >= 0) sl += static_cast<size_t>(snprintf(pattern + sl, sizeof(pattern) - sl, "%d", width));
    if (precision >= 0)
      sl += static_cast<size_t>(snprintf(pattern + sl, sizeof(pattern) - sl, ".%d", precision));

    Length length = Length::None;
    if (*p == L'h') {
      ++p;
      length = Length::H;
      if (*p == L'h') {
        ++p;
        length = Length::HH;
      }
    } else if (*p == L'l') {
      ++p;
      length = Length::L;
      if (*p == L'l') {
        ++p;
        length = Length::LL;
      }
    } else if (*p == L'L') {
      ++p;
      length = Length::BigL;
    } else if (*p == L'z') {
      ++p;
      length = Length::Z;
    } else if (*p == L'j') {
      ++p;
      length = Length::J;
    } else if (*p == L't') {
      ++p;
      length = Length::T;
    } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      // "%I64d" is read as "%lld".
      p += 3;
      length = Length::LL;
    }

    const wchar_t conv = *p;
    // A format that ends inside a conversion stops here and the unfinished part is not written:
    // L"abc%5" gives "abc".
    if (!conv) break;
    ++p;
    char buffer[512];
    buffer[0] = 0;
    switch (conv) {
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o': {
        const bool isSigned = conv == L'd' || conv == L'i';
        const char c = static_cast<char>(conv);
        // Each integer is widened to 64 bits first, so one "ll" pattern serves every length.
        // "%5hd" with 70000 narrows to 4464, then prints through "%5lld" as " 4464".
        pattern[sl] = 'l';
        pattern[sl + 1] = 'l';
        pattern[sl + 2] = c;
        pattern[sl + 3] = 0;
        if (isSigned) {
          long long v;
          switch (length) {
            case Length::LL:
            case Length::J: v = va_arg(ap, long long); break;
            case Length::L: v = va_arg(ap, long); break;
            case Length::Z:
            case Length::T: v = static_cast<long long>(va_arg(ap, ptrdiff_t)); break;
            // Short and char arguments arrive promoted to int, so they are fetched as int and
            // narrowed afterwards; fetching the small type itself would be undefined.
            case Length::H: v = static_cast<short>(va_arg(ap, int)); break;
            case Length::HH: v = static_cast<signed char>(va_arg(ap, int)); break;
            default: v = va_arg(ap, int); break;
          }
          snprintf(buffer, sizeof(buffer), pattern, v);
        } else {
          unsigned long long v;
          switch (length) {
            case Length::LL:
            case Length::J: v = va_arg(ap, unsigned long long); break;
            case Length::L: v = va_arg(ap, unsigned long); break;
            case Length::Z:
            case Length::T: v = va_arg(ap, size_t); break;
            case Length::H: v = static_cast<unsigned short>(va_arg(ap, unsigned)); break;
            case Length::HH: v = static_cast<unsigned char>(va_arg(ap, unsigned)); break;
            default: v = va_arg(ap, unsigned); break;
          }
          snprintf(buffer, sizeof(buffer), pattern, v);
        }
        sink.PutNarrow(buffer);
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A': {
        pattern[sl] = static_cast<char>(conv);
        pattern[sl + 1] = 0;
        // Only 'L' changes the argument type read; "%lf" takes a double just like "%f".
        if (length == Length::BigL) {
          pattern[sl] = 'L';
          pattern[sl + 1] = static_cast<char>(conv);
          pattern[sl + 2] = 0;
          snprintf(buffer, sizeof(buffer), pattern, va_arg(ap, long double));
        } else {
          snprintf(buffer, sizeof(buffer), pattern, va_arg(ap, double));
        }
        sink.PutNarrow(buffer);
        break;
      }
      case L'p': {
        snprintf(buffer, sizeof(buffer), "%p", va_arg(ap, void*));
        sink.PutNarrow(buffer);
        break;
      }
      case L'c':
      case L'C': {
        // Built as a one-unit string so that PutString does the padding. A zero character is
        // therefore an empty string and gives only the padding.
        wchar_t c[2] = {0, 0};
        const bool narrow = (conv == L'c' && (length == Length::H || length == Length::HH)) ||
                            (conv == L'C' && length != Length::L);
        c[0] = narrow ? static_cast<wchar_t>(static_cast<unsigned char>(va_arg(ap, int)))
                      : static_cast<wchar_t>(va_arg(ap, wint_t));
        PutString(sink, c, left, width, -1);
        break;
      }
      case L's':
      case L'S': {
        const bool narrow = (conv == L's' && (length == Length::H || length == Length::HH)) ||
                            (conv == L'S' && length != Length::L);
        if (narrow) {
          const char* text = va_arg(ap, const char*);
          wchar_t wide[2048];
          if (text)
            Utf8ToWide(text, wide, 2048);
          else
            CopyW(wide, 2048, L"(null)");
          // Width and precision count wide units after decoding, not UTF-8 bytes.
          PutString(sink, wide, left, width, precision);
        } else {
          PutString(sink, va_arg(ap, const wchar_t*), left, width, precision);
        }
        break;
      }
      default:
        // Unknown or refused conversion ("%n"): written as it stands, no argument taken.
        for (const wchar_t* q = start; q < p; ++q) sink.Put(*q);
        break;
    }
  }
  va_end(ap);
  // In range because Put never lets the length pass capacity - 1.
  out[sink.length] = 0;
  return static_cast<int>(sink.length);
}

int FormatW(wchar_t* out, size_t capacity, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int n = VFormatW(out, capacity, format, ap);
  va_end(ap);
  return n;
}

int VFormatA(char* out, size_t capacity, const char* format, va_list args) {
  if (!out || capacity == 0) return 0;
  if (!format) {
    out[0] = 0;
    return 0;
  }
  const int n = vsnprintf(out, capacity, format, args);
  // An encoding or format error gives an empty string and 0 rather than a negative count.
  if (n < 0) {
    out[0] = 0;
    return 0;
  }
  // vsnprintf returns the length it would have needed: "hello" into 4 chars gives 5, but 3 were
  // stored, so 3 is returned.
  return static_cast<size_t>(n) >= capacity ? static_cast<int>(capacity - 1) : n;
}

int FormatA(char* out, size_t capacity, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int n = VFormatA(out, capacity, format, ap);
  va_end(ap);
  return n;
}

size_t CopyW(wchar_t* out, size_t capacity, const wchar_t* text) {
  if (!out || capacity == 0) return 0;
  size_t n = 0;
  if (text)
    for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n];
  out[n] = 0;
  return n;
}

size_t CopyA(char* out, size_t capacity, const char* text) {
  if (!out || capacity == 0) return 0;
  size_t n = 0;
  if (text)
    for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n];
  out[n] = 0;
  return n;
}

}  // namespace zel
