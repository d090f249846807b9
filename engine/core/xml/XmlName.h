// A name argument of the XML layer in any of its four forms (narrow or wide C string, narrow or
// wide standard string), seen as narrow UTF-8. A wide name is narrowed into a buffer of 100
// bytes held by the argument itself (98 bytes of UTF-8 at most, cut at a whole character), so
// lookups allocate nothing. A null name matches nothing.
#pragma once

#include <string>

namespace zelxml {

class CXmlName {
 public:
  CXmlName(const char* name) : m_text(name) {}
  CXmlName(const std::string& name) : m_text(name.c_str()) {}
  CXmlName(const wchar_t* name);
  CXmlName(const std::wstring& name) : CXmlName(name.c_str()) {}
  CXmlName(const CXmlName&) = delete;
  CXmlName& operator=(const CXmlName&) = delete;

  // The narrow name, or null.
  const char* Text() const { return m_text; }

  // Whether `value` is this name: byte for byte, or ignoring the case of ASCII letters.
  bool Matches(const char* value, bool ignoreCase) const;

  static bool Equal(const char* a, const char* b);
  static bool EqualIgnoringCase(const char* a, const char* b);

  enum { BUFFER_SIZE = 100 };

 private:
  const char* m_text;
  char m_buffer[BUFFER_SIZE];
};

}  // namespace zelxml
