/*
 * Converts between zero-terminated UTF-8 and 16-bit units held in wchar_t, in one pass into the
 * caller's buffer. Both directions stop before a character that does not fit whole, and return the
 * length without the terminator. Surrogates are converted singly, three bytes each.
 */
#include "platform/os/Utf8.h"

namespace zel {

int WideToUtf8(const wchar_t* text, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!text) return 0;
  int written = 0;
  for (; *text; ++text) {
    const unsigned unit = static_cast<unsigned>(*text) & 0xFFFF;
    unsigned char bytes[3];
    int n;
    if (unit < 0x80) {
      bytes[0] = static_cast<unsigned char>(unit);
      n = 1;
    } else if (unit < 0x800) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      n = 2;
    } else {
      // For example, 0x20AC becomes E2 82 AC.
      bytes[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
      bytes[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      n = 3;
    }
    // The >= keeps a byte for the terminator: a three-byte character needs a size of at least 4.
    if (written + n >= size) break;
    for (int i = 0; i < n; ++i) out[written++] = static_cast<char>(bytes[i]);
    out[written] = 0;
  }
  out[written] = 0;
  return written;
}

int Utf8ToWide(const char* text, wchar_t* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  int stored = 0;
  if (text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
      const unsigned b = *p;
      unsigned unit;
      int length;
      if ((b & 0xE0) == 0xE0) {
        // A sequence cut short by the terminator ends the conversion, so p never steps past the
        // end of the text.
        if (!p[1] || !p[2]) break;
        unit = (((b & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu)) & 0xFFFF;
        length = 3;
      } else if ((b & 0xC0) == 0xC0) {
        if (!p[1]) break;
        unit = ((b & 0x1F) << 6) | (p[1] & 0x3Fu);
        length = 2;
      } else {
        unit = b & 0x7F;
        length = 1;
      }
      if (stored >= capacity - 1) break;
      out[stored++] = static_cast<wchar_t>(unit);
      p += length;
    }
  }
  out[stored] = 0;
  return stored;
}

}  // namespace zel
