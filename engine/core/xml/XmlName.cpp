#include "core/xml/XmlName.h"

#include <cstring>

#include "platform/os/Utf8.h"

namespace zelxml {

CXmlName::CXmlName(const wchar_t* name) : m_text(nullptr) {
  if (!name) return;
  zel::WideToUtf8(name, m_buffer, BUFFER_SIZE - 1);
  m_text = m_buffer;
}

bool CXmlName::Matches(const char* value, bool ignoreCase) const {
  if (!m_text || !value) return false;
  return ignoreCase ? EqualIgnoringCase(m_text, value) : Equal(m_text, value);
}

bool CXmlName::Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool CXmlName::EqualIgnoringCase(const char* a, const char* b) {
  // Only A-Z and a-z fold; every other byte, each byte of a multi-byte character included,
  // must be equal.
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(*a);
    const unsigned char cb = static_cast<unsigned char>(*b);
    if (fold(ca) != fold(cb)) return false;
    if (!ca) return true;
  }
}

}  // namespace zelxml
