// zel_string: a fixed wide string of 260 characters (259 and the terminator), the buffer in
// which lists of model names are handed between objects and their owners. A longer text is
// cut to 259 characters. Plain value: copied as a whole.
#pragma once

#include <cwchar>

struct zel_string {
  static const int kSize = 260;

  zel_string() { str[0] = 0; }
  zel_string(const wchar_t* text) { Set(text); }  // NOLINT: converts like the buffer it replaces
  zel_string& operator=(const wchar_t* text) {
    Set(text);
    return *this;
  }

  // Copies at most 259 characters of `text`; null gives the empty string.
  void Set(const wchar_t* text) {
    int n = 0;
    if (text) {
      for (; n < kSize - 1 && text[n]; ++n) str[n] = text[n];
    }
    str[n] = 0;
  }
  const wchar_t* c_str() const { return str; }
  operator const wchar_t*() const { return str; }
  bool empty() const { return str[0] == 0; }
  int length() const { return int(std::wcslen(str)); }

  wchar_t str[kSize];
};
