// How the XML layer reads and writes typed values and keeps wide copies of narrow texts.
// Every reader takes the narrow (UTF-8) text; a null text reads as empty.
#pragma once

#include <cstdint>
#include <string>

namespace zelxml {

class CXmlValue {
 public:
  // The hexadecimal rule: a text of more than one character whose second character is a
  // lower-case 'x' is read as hexadecimal ("0x" prefix allowed); any other as a signed decimal
  // integer taken as unsigned.
  static uint32_t ReadHex(const char* text);
  // "true" or "1" ignoring case; anything else is false.
  static bool ReadBool(const char* text);
  // '#' and hexadecimal digits, else a signed decimal integer.
  static uint32_t ReadColor(const char* text);
  static int ReadInt(const char* text);
  static double ReadDouble(const char* text);
  static float ReadFloat(const char* text);
  // A double narrowed to float; out-of-range values become infinities instead of undefined.
  static float ToFloat(double value);

  // Query forms: TIXML_SUCCESS and the value stored, or TIXML_WRONG_TYPE with `out` untouched.
  static int QueryBool(const char* text, bool* out);
  static int QueryDword(const char* text, uint32_t* out);  // the C library's "%i"
  static int QueryFloat(const char* text, float* out);     // "%lf"

  // Makes `copy` the decoded `narrow` text (1999 units at most); an empty decoded text leaves
  // the copy as it was, which keeps a wide file name given to a document.
  static void RefreshWide(std::wstring& copy, const char* narrow);
  // The UTF-8 form of a wide name or value given to a setter: 1999 bytes at most.
  static std::string NarrowSetterText(const wchar_t* text);

  enum { WIDE_COPY_UNITS = 2000, SETTER_BYTES = 2000 };
};

}  // namespace zelxml
