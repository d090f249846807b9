/*
 * Wraps one library attribute and forwards names, values, neighbours and comparisons to it. The
 * typed reads parse the stored text anew on each call through CXmlValue, and the typed setters
 * format their value back into text, so the library's string is the only state apart from the wide
 * copies. Public constructors create a library attribute and own it, while the adopting one
 * attaches to an attribute that an element keeps. Apart from the destructor, the methods need the
 * library object to be still there.
 */
#include "core/xml/XmlAttribute.h"

#include "core/xml/XmlName.h"
#include "core/xml/XmlPrinter.h"
#include "core/xml/XmlValue.h"
#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

::TiXmlAttribute* Lib(const TiXmlAttribute* attribute) { return CXmlWrap::Lib(attribute); }

// The buffer suffices for the formats used below: the longest, the largest negative float under
// "%lf", takes 47 characters.
template <class... Args>
void SetFormatted(::TiXmlAttribute* attribute, const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof(text), format, args...);
  attribute->SetValue(text);
}

}  // namespace

TiXmlAttribute::TiXmlAttribute() { Own(CXmlWrap::Handle(new ::TiXmlAttribute())); }

// Null becomes the empty string, because the library builds its strings straight from these
// pointers.
TiXmlAttribute::TiXmlAttribute(const char* name, const char* value) {
  Own(CXmlWrap::Handle(new ::TiXmlAttribute(name ? name : "", value ? value : "")));
}

// Passing c_str() cuts name and value at the first embedded zero character.
TiXmlAttribute::TiXmlAttribute(const std::string& name, const std::string& value)
    : TiXmlAttribute(name.c_str(), value.c_str()) {}

// The narrowed texts live in the two locals, which must last until the library constructor has
// copied them.
TiXmlAttribute::TiXmlAttribute(const wchar_t* name, const wchar_t* value) {
  const CXmlName narrowName(name);
  const CXmlName narrowValue(value);
  Own(CXmlWrap::Handle(new ::TiXmlAttribute(narrowName.Text() ? narrowName.Text() : "",
                                            narrowValue.Text() ? narrowValue.Text() : "")));
}

TiXmlAttribute::TiXmlAttribute(const std::wstring& name, const std::wstring& value)
    : TiXmlAttribute(name.c_str(), value.c_str()) {}

// Leaves m_ownsLib false, so the destructor does not delete an attribute that belongs to an
// element.
TiXmlAttribute::TiXmlAttribute(const SXmlAdopt&, void* lib) {
  CXmlWrap::Attach(this, static_cast<::TiXmlBase*>(lib));
}

void TiXmlAttribute::Own(void* lib) {
  CXmlWrap::Attach(this, static_cast<::TiXmlBase*>(lib));
  m_ownsLib = true;
}

// Lib gives null when the library object went first, and nothing is left to do. Otherwise its user
// data is cleared before the wrapper goes, as an attribute in an element lives on.
TiXmlAttribute::~TiXmlAttribute() {
  ::TiXmlAttribute* attribute = Lib(this);
  if (!attribute) return;
  attribute->SetUserData(nullptr);
  if (m_ownsLib) delete attribute;
}

const char* TiXmlAttribute::Name() const { return Lib(this)->Name(); }
const char* TiXmlAttribute::Value() const { return Lib(this)->Value(); }
const std::string& TiXmlAttribute::ValueStr() const { return Lib(this)->ValueStr(); }
bool TiXmlAttribute::IsEmptyValue() const { return Lib(this)->ValueStr().empty(); }

int TiXmlAttribute::IntValue() const { return Lib(this)->IntValue(); }
double TiXmlAttribute::DoubleValue() const { return Lib(this)->DoubleValue(); }
int TiXmlAttribute::QueryIntValue(int* value) const { return Lib(this)->QueryIntValue(value); }
int TiXmlAttribute::QueryDoubleValue(double* value) const { return Lib(this)->QueryDoubleValue(value); }

bool TiXmlAttribute::BoolValue() const { return CXmlValue::ReadBool(Value()); }
uint32_t TiXmlAttribute::DwordValue() const { return CXmlValue::ReadHex(Value()); }
uint32_t TiXmlAttribute::ColorValue() const { return CXmlValue::ReadColor(Value()); }
float TiXmlAttribute::FloatValue() const { return CXmlValue::ReadFloat(Value()); }
int TiXmlAttribute::QueryBoolValue(bool* value) const { return CXmlValue::QueryBool(Value(), value); }
int TiXmlAttribute::QueryDwordValue(uint32_t* value) const { return CXmlValue::QueryDword(Value(), value); }
int TiXmlAttribute::QueryFloatValue(float* value) const { return CXmlValue::QueryFloat(Value(), value); }

// Null empties the name or value here, unlike in the wide setters, where null or empty text
// changes nothing: SetValue("") clears the value, SetValue(L"") keeps it.
void TiXmlAttribute::SetName(const char* name) { Lib(this)->SetName(name ? name : ""); }
void TiXmlAttribute::SetName(const std::string& name) { SetName(name.c_str()); }
void TiXmlAttribute::SetValue(const char* value) { Lib(this)->SetValue(value ? value : ""); }
void TiXmlAttribute::SetValue(const std::string& value) { SetValue(value.c_str()); }

void TiXmlAttribute::SetName(const wchar_t* name) {
  if (name && *name) Lib(this)->SetName(CXmlValue::NarrowSetterText(name));
}
void TiXmlAttribute::SetName(const std::wstring& name) { SetName(name.c_str()); }

void TiXmlAttribute::SetValue(const wchar_t* value) {
  if (value && *value) Lib(this)->SetValue(CXmlValue::NarrowSetterText(value));
}
void TiXmlAttribute::SetValue(const std::wstring& value) { SetValue(value.c_str()); }

void TiXmlAttribute::SetIntValue(int value) { Lib(this)->SetIntValue(value); }
void TiXmlAttribute::SetDoubleValue(double value) { Lib(this)->SetDoubleValue(value); }
void TiXmlAttribute::SetBoolValue(bool value) { Lib(this)->SetValue(value ? "true" : "false"); }
// Written as a signed number: 0xFFFFFFFF is stored as "-1".
void TiXmlAttribute::SetDwordValue(uint32_t value) { SetFormatted(Lib(this), "%i", static_cast<int>(value)); }
// No padding to a fixed width: 0x0000FF00 is stored as "#FF00".
void TiXmlAttribute::SetColorValue(uint32_t value) { SetFormatted(Lib(this), "#%X", value); }
// Six decimals are kept, so 0.5 becomes "0.500000" and 0.0000001 becomes "0.000000".
void TiXmlAttribute::SetFloatValue(float value) { SetFormatted(Lib(this), "%lf", static_cast<double>(value)); }

// The pointer refers to this object's buffer and may go stale at the next call. Name and value
// have separate buffers, so one of each can be held together.
const wchar_t* TiXmlAttribute::NameUtf8() const {
  CXmlValue::RefreshWide(m_wideName, Name());
  return m_wideName.c_str();
}

const wchar_t* TiXmlAttribute::ValueUtf8() const {
  CXmlValue::RefreshWide(m_wideValue, Value());
  return m_wideValue.c_str();
}

const TiXmlAttribute* TiXmlAttribute::Next() const { return CXmlWrap::Wrap(Lib(this)->Next()); }
const TiXmlAttribute* TiXmlAttribute::Previous() const { return CXmlWrap::Wrap(Lib(this)->Previous()); }

// The library compares names alone: two attributes of the same name are equal even when their
// values differ.
bool TiXmlAttribute::operator==(const TiXmlAttribute& other) const { return *Lib(this) == *Lib(&other); }
bool TiXmlAttribute::operator<(const TiXmlAttribute& other) const { return *Lib(this) < *Lib(&other); }
bool TiXmlAttribute::operator>(const TiXmlAttribute& other) const { return *Lib(this) > *Lib(&other); }

void TiXmlAttribute::Print(FILE* cfile, int depth) const {
  // Through the string printer, so a stream gets the very bytes a string or a file would.
  if (!cfile) return;
  std::string text;
  Print(text, depth);
  std::fwrite(text.data(), 1, text.size(), cfile);
}

// The depth is ignored, since an attribute is written inside its tag without indentation.
void TiXmlAttribute::Print(std::string& out, int) const { CXmlPrinter::Append(out, *Lib(this)); }

}  // namespace zelxml
