/*
 * Converts attribute and text values between narrow text and numbers, booleans, colours and wide
 * strings. The Read forms fall back to a default, while the Query forms report a wrong type; both
 * boolean forms share the same two tests and so agree on what is true.
 */
#include "core/xml/XmlValue.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/os/Utf8.h"
#include "core/xml/XmlBase.h"
#include "core/xml/XmlName.h"

namespace zelxml {

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

bool IsTrue(const char* text) {
  return CXmlName::EqualIgnoringCase(text, "true") || CXmlName::Equal(text, "1");
}
bool IsFalse(const char* text) {
  return CXmlName::EqualIgnoringCase(text, "false") || CXmlName::Equal(text, "0");
}

}  // namespace

uint32_t CXmlValue::ReadHex(const char* text) {
  text = OrEmpty(text);
  // "0x1F" gives 31, while "0X1F" goes to atoi, which stops at the 'X' and gives 0.
  if (text[0] && text[1] == 'x') return static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
  return static_cast<uint32_t>(std::atoi(text));
}

bool CXmlValue::ReadBool(const char* text) { return IsTrue(OrEmpty(text)); }

uint32_t CXmlValue::ReadColor(const char* text) {
  text = OrEmpty(text);
  // "#FF8000" gives 0xFF8000.
  if (text[0] == '#') return static_cast<uint32_t>(std::strtoul(text + 1, nullptr, 16));
  return static_cast<uint32_t>(std::atoi(text));
}

int CXmlValue::ReadInt(const char* text) { return std::atoi(OrEmpty(text)); }

double CXmlValue::ReadDouble(const char* text) { return std::atof(OrEmpty(text)); }

float CXmlValue::ReadFloat(const char* text) { return ToFloat(ReadDouble(text)); }

float CXmlValue::ToFloat(double value) {
  // 1e39 becomes infinity; a NaN fails both comparisons and is passed on by the cast.
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

int CXmlValue::QueryBool(const char* text, bool* out) {
  text = OrEmpty(text);
  if (IsTrue(text)) {
    *out = true;
    return TIXML_SUCCESS;
  }
  if (IsFalse(text)) {
    *out = false;
    return TIXML_SUCCESS;
  }
  return TIXML_WRONG_TYPE;
}

int CXmlValue::QueryDword(const char* text, uint32_t* out) {
  int value = 0;
  // "%i" takes the base from the prefix: "010" is 8 here but 10 in ReadInt. Scanning into a local
  // keeps `out` untouched on failure.
  if (std::sscanf(OrEmpty(text), "%i", &value) != 1) return TIXML_WRONG_TYPE;
  *out = static_cast<uint32_t>(value);
  return TIXML_SUCCESS;
}

int CXmlValue::QueryFloat(const char* text, float* out) {
  double value = 0;
  if (std::sscanf(OrEmpty(text), "%lf", &value) != 1) return TIXML_WRONG_TYPE;
  *out = ToFloat(value);
  return TIXML_SUCCESS;
}

void CXmlValue::RefreshWide(std::wstring& copy, const char* narrow) {
  wchar_t buffer[WIDE_COPY_UNITS];
  const int units = zel::Utf8ToWide(narrow, buffer, WIDE_COPY_UNITS);
  if (units > 0) copy.assign(buffer, static_cast<size_t>(units));
}

std::string CXmlValue::NarrowSetterText(const wchar_t* text) {
  char buffer[SETTER_BYTES];
  const int bytes = zel::WideToUtf8(text, buffer, SETTER_BYTES);
  return std::string(buffer, static_cast<size_t>(bytes));
}

}  // namespace zelxml
