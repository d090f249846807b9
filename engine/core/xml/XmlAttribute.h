// One attribute of an element: name and value as the document holds them (UTF-8), typed reads
// and writes, and wide copies of the name and the value. An attribute made by a caller stands
// alone (the caller owns it); one reached through an element belongs to the element.
#pragma once

#include <cstdint>
#include <string>

#include "core/xml/XmlBase.h"

namespace zelxml {

class TiXmlAttribute : public TiXmlBase {
  friend class CXmlWrap;

 public:
  TiXmlAttribute();
  TiXmlAttribute(const char* name, const char* value);
  TiXmlAttribute(const std::string& name, const std::string& value);
  // Name and value narrowed to 98 bytes each.
  TiXmlAttribute(const wchar_t* name, const wchar_t* value);
  TiXmlAttribute(const std::wstring& name, const std::wstring& value);
  ~TiXmlAttribute() override;

  const char* Name() const;
  const char* Value() const;
  const std::string& ValueStr() const;
  bool IsEmptyValue() const;

  // The parser's reads: atoi, atof, and "%d" / "%lf" queries.
  int IntValue() const;
  double DoubleValue() const;
  int QueryIntValue(int* value) const;
  int QueryDoubleValue(double* value) const;

  // "true"/"1" (any case) is true, anything else false.
  bool BoolValue() const;
  // The hexadecimal rule: "0x1F" is 31, "0X1F" and "FF" read as decimal.
  uint32_t DwordValue() const;
  // "#1A" is hexadecimal, anything else decimal.
  uint32_t ColorValue() const;
  float FloatValue() const;
  // TIXML_SUCCESS, or TIXML_WRONG_TYPE with the output untouched.
  int QueryBoolValue(bool* value) const;
  int QueryDwordValue(uint32_t* value) const;
  int QueryFloatValue(float* value) const;

  void SetName(const char* name);
  void SetName(const std::string& name);
  void SetValue(const char* value);
  void SetValue(const std::string& value);
  // Narrowed into at most 1999 bytes; an empty or null text leaves the name or value unchanged.
  void SetName(const wchar_t* name);
  void SetName(const std::wstring& name);
  void SetValue(const wchar_t* value);
  void SetValue(const std::wstring& value);

  void SetIntValue(int value);         // "%d"
  void SetDoubleValue(double value);   // the parser's form
  void SetBoolValue(bool value);       // "true" / "false"
  void SetDwordValue(uint32_t value);  // "%i"
  void SetColorValue(uint32_t value);  // "#%X"
  void SetFloatValue(float value);     // "%lf"

  // Refresh the wide copies and return them.
  const wchar_t* NameUtf8() const;
  const wchar_t* NameUnicode() const { return NameUtf8(); }
  const wchar_t* ValueUtf8() const;
  const wchar_t* ValueUnicode() const { return ValueUtf8(); }

  // Neighbours in the element, null at the ends.
  const TiXmlAttribute* Next() const;
  TiXmlAttribute* Next() { return const_cast<TiXmlAttribute*>(static_cast<const TiXmlAttribute*>(this)->Next()); }
  const TiXmlAttribute* Previous() const;
  TiXmlAttribute* Previous() {
    return const_cast<TiXmlAttribute*>(static_cast<const TiXmlAttribute*>(this)->Previous());
  }

  bool operator==(const TiXmlAttribute& other) const;
  bool operator<(const TiXmlAttribute& other) const;
  bool operator>(const TiXmlAttribute& other) const;

  using TiXmlBase::Print;
  void Print(FILE* cfile, int depth) const override;
  void Print(std::string& out, int depth) const override;

 private:
  TiXmlAttribute(const SXmlAdopt&, void* lib);
  void Own(void* lib);

  bool m_ownsLib = false;
  mutable std::wstring m_wideName;
  mutable std::wstring m_wideValue;
};

}  // namespace zelxml
