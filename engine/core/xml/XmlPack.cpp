/*
 * Converts between plain text and a packed form, which is a marker followed by the text with each
 * byte transformed. ParseText accepts either form and returns plain text with LF line ends. Pack
 * and ParseText use the same Transform, so applying it twice must give back the original byte.
 */
#include "core/xml/XmlPack.h"

#include <cstring>

namespace zelxml {

namespace {

// CR LF becomes LF, a lone CR becomes LF; in place.
void NormalizeLineEnds(std::string& text) {
  char* begin = &text[0];
  const size_t size = text.size();
  char* cr = static_cast<char*>(std::memchr(begin, '\r', size));
  if (!cr) return;
  const char* read = cr;
  const char* end = begin + size;
  // Output never outgrows input, so `write` never passes `read`: "a\r\nb\rc" shrinks from 6 bytes
  // to 5.
  char* write = cr;
  while (read < end) {
    if (*read == '\r') {
      *write++ = '\n';
      ++read;
      if (read < end && *read == '\n') ++read;
      continue;
    }
    // Copy the run up to the next CR in one go.
    const char* next = static_cast<const char*>(std::memchr(read, '\r', static_cast<size_t>(end - read)));
    const size_t run = static_cast<size_t>((next ? next : end) - read);
    std::memmove(write, read, run);
    write += run;
    read += run;
  }
  text.resize(static_cast<size_t>(write - begin));
}

}  // namespace

void CXmlPack::Transform(char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(Transform(static_cast<unsigned char>(bytes[i])));
}

bool CXmlPack::IsPacked(const char* bytes, size_t size) {
  // The marker alone, with nothing after it, counts as plain text.
  return size > kMagicSize && std::memcmp(bytes, kMagic, kMagicSize) == 0;
}

std::string CXmlPack::Pack(const std::string& plain) {
  std::string packed(kMagic, kMagicSize);
  packed += plain;
  Transform(&packed[kMagicSize], plain.size());
  return packed;
}

std::string CXmlPack::ParseText(const char* bytes, size_t size) {
  if (!bytes || !size) return std::string();
  const bool packed = IsPacked(bytes, size);
  const size_t start = packed ? kMagicSize : 0;
  const char* body = bytes + start;
  size_t length = size - start;
  // The text ends at the first zero byte as stored, before any decoding.
  if (const void* zero = std::memchr(body, 0, length)) length = static_cast<size_t>(static_cast<const char*>(zero) - body);
  std::string text(body, length);
  if (packed && length) Transform(&text[0], length);
  NormalizeLineEnds(text);
  return text;
}

}  // namespace zelxml
