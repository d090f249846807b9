/*
 * Implements elements over library element objects. A read finds the attribute through
 * m_attributes, exactly or ignoring case, then returns its narrow or wide text and may also
 * convert the value into a typed output. The typed setters format their value as text and end in
 * the narrow SetAttribute, while wide values have a path of their own. Removal drops an
 * attribute's wrapper before the library deletes the attribute, and Clear relies on that same
 * path.
 */
#include "core/xml/XmlElement.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlValue.h"
#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

const wchar_t kSource[] = L"..\\Core\\Source\\XmlElement";

::TiXmlElement* Lib(const TiXmlElement* element) { return CXmlWrap::Lib(element); }

// A null name becomes an empty tag name.
void* NewElement(const char* name) { return CXmlWrap::Handle(new ::TiXmlElement(name ? name : "")); }

// Duplicates the library element together with its attributes and children, then returns a handle
// for the node base to hold.
void* CopyElement(const TiXmlElement& copy) {
  ::TiXmlElement* element = new ::TiXmlElement(*Lib(&copy));
  // Must come before the handle is taken, so that the copy does not start out tied to wrappers
  // belonging to the source.
  CXmlWrap::ForgetCopiedWrappers(element);
  return CXmlWrap::Handle(element);
}

// What a typed read stores: the element's rules, 0 or false when the attribute is absent.
void Store(int* out, const TiXmlAttribute* a) {
  // A null output is skipped, so callers may ask for the text alone. An absent attribute
  // overwrites the output with 0, so a default placed there beforehand is lost.
  if (out) *out = a ? CXmlValue::ReadInt(a->Value()) : 0;
}
void Store(double* out, const TiXmlAttribute* a) {
  if (out) *out = a ? CXmlValue::ReadDouble(a->Value()) : 0.0;
}
void Store(float* out, const TiXmlAttribute* a) {
  if (out) *out = a ? CXmlValue::ReadFloat(a->Value()) : 0.0f;
}
// Unsigned values are read by the hexadecimal reader, matching the "0x%x" form that SetAttribute
// writes for them.
void Store(uint32_t* out, const TiXmlAttribute* a) {
  if (out) *out = a ? CXmlValue::ReadHex(a->Value()) : 0;
}
void Store(bool* out, const TiXmlAttribute* a) {
  if (out) *out = a ? CXmlValue::ReadBool(a->Value()) : false;
}

const char* NarrowOf(const TiXmlAttribute* a) { return a ? a->Value() : nullptr; }
const wchar_t* WideOf(const TiXmlAttribute* a) { return a ? a->ValueUtf8() : nullptr; }

// The type of the output pointer picks the Store overload, and with it the conversion rule.
template <class T>
const char* ReadNarrow(const TiXmlAttribute* a, T* out) {
  Store(out, a);
  return NarrowOf(a);
}

template <class T>
const wchar_t* ReadWide(const TiXmlAttribute* a, T* out) {
  Store(out, a);
  return WideOf(a);
}

// Unlike Store, leaves the output untouched when the attribute is absent; the caller learns of it
// from the result code.
template <class T>
int Query(const TiXmlAttribute* a, T* out, int (TiXmlAttribute::*query)(T*) const) {
  return a ? (a->*query)(out) : TIXML_NO_ATTRIBUTE;
}

// Both a null and an empty name are refused with a logged warning, and the setters then change
// nothing.
bool UsableName(const CXmlName& name) {
  if (name.Text() && *name.Text()) return true;
  return ZEL_FAIL_WARNING(false, "", kSource, L"TiXmlElement::SetAttribute. An attribute without a name is not supported");
}

}  // namespace

TiXmlElement::TiXmlElement(const char* name) : TiXmlNode(NewElement(name)) {}
TiXmlElement::TiXmlElement(const std::string& name) : TiXmlElement(name.c_str()) {}
// The narrowed temporary lives until the base constructor has finished, long enough for the
// library to copy the name.
TiXmlElement::TiXmlElement(const wchar_t* name)
    : TiXmlNode(NewElement(CXmlValue::NarrowSetterText(name).c_str())) {}
TiXmlElement::TiXmlElement(const std::wstring& name) : TiXmlElement(name.c_str()) {}
// m_attributes is left to its default initializer, which binds it to this element; copying the
// member would leave it referring to the source. The user data pointer itself is shared, not what
// it points to.
TiXmlElement::TiXmlElement(const TiXmlElement& copy) : TiXmlNode(CopyElement(copy)) {
  SetUserData(const_cast<void*>(copy.GetUserData()));
}
TiXmlElement::TiXmlElement(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlElement::~TiXmlElement() = default;

TiXmlElement& TiXmlElement::operator=(const TiXmlElement& copy) {
  // Keeps Assign from getting one element as both target and source.
  if (this == &copy) return *this;
  CXmlWrap::Assign(this, Lib(this), *Lib(&copy));
  SetUserData(const_cast<void*>(copy.GetUserData()));
  return *this;
}

// The element is not consulted when previous is given, so an attribute of another element would
// continue that element's list.
const TiXmlAttribute* TiXmlElement::IterateAttribute(const TiXmlAttribute* previous) const {
  return previous ? previous->Next() : FirstAttribute();
}

const TiXmlAttribute* TiXmlElement::Lookup(const char* name, bool ignoreCase) const {
  return m_attributes.Find(CXmlName(name), ignoreCase);
}

const TiXmlAttribute* TiXmlElement::Lookup(const wchar_t* name, bool ignoreCase) const {
  return m_attributes.Find(CXmlName(name), ignoreCase);
}

const char* TiXmlElement::Attribute(const char* name) const { return NarrowOf(Lookup(name, false)); }

// Leaves the output untouched when the attribute is absent. The query's result code is dropped, so
// a value that is no number still returns its text; use QueryIntAttribute to tell the cases apart.
const char* TiXmlElement::Attribute(const char* name, int* value) const {
  const TiXmlAttribute* a = Lookup(name, false);
  if (a && value) a->QueryIntValue(value);
  return NarrowOf(a);
}

const char* TiXmlElement::Attribute(const char* name, double* value) const {
  const TiXmlAttribute* a = Lookup(name, false);
  if (a && value) a->QueryDoubleValue(value);
  return NarrowOf(a);
}

// From here on the typed forms go through Store and reset the output when the attribute is absent.
const char* TiXmlElement::Attribute(const char* n, uint32_t* v) const { return ReadNarrow(Lookup(n, false), v); }
const char* TiXmlElement::Attribute(const char* n, float* v) const { return ReadNarrow(Lookup(n, false), v); }
const char* TiXmlElement::Attribute(const char* n, bool* v) const { return ReadNarrow(Lookup(n, false), v); }
const wchar_t* TiXmlElement::Attribute(const wchar_t* n) const { return WideOf(Lookup(n, false)); }
// Differs from the narrow int form: with v at 5 and no such attribute, the narrow call leaves 5
// and this one stores 0.
const wchar_t* TiXmlElement::Attribute(const wchar_t* n, int* v) const { return ReadWide(Lookup(n, false), v); }
const wchar_t* TiXmlElement::Attribute(const wchar_t* n, double* v) const { return ReadWide(Lookup(n, false), v); }
const wchar_t* TiXmlElement::Attribute(const wchar_t* n, uint32_t* v) const { return ReadWide(Lookup(n, false), v); }
const wchar_t* TiXmlElement::Attribute(const wchar_t* n, float* v) const { return ReadWide(Lookup(n, false), v); }
const wchar_t* TiXmlElement::Attribute(const wchar_t* n, bool* v) const { return ReadWide(Lookup(n, false), v); }

const char* TiXmlElement::AttributeUpper(const char* n) const { return NarrowOf(Lookup(n, true)); }
// Also stores 0 when nothing matches, so swapping Attribute for AttributeUpper changes more than
// case handling for int and double outputs.
const char* TiXmlElement::AttributeUpper(const char* n, int* v) const { return ReadNarrow(Lookup(n, true), v); }
const char* TiXmlElement::AttributeUpper(const char* n, double* v) const { return ReadNarrow(Lookup(n, true), v); }
const char* TiXmlElement::AttributeUpper(const char* n, uint32_t* v) const { return ReadNarrow(Lookup(n, true), v); }
const char* TiXmlElement::AttributeUpper(const char* n, float* v) const { return ReadNarrow(Lookup(n, true), v); }
const char* TiXmlElement::AttributeUpper(const char* n, bool* v) const { return ReadNarrow(Lookup(n, true), v); }
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n) const { return WideOf(Lookup(n, true)); }
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n, int* v) const { return ReadWide(Lookup(n, true), v); }
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n, double* v) const {
  return ReadWide(Lookup(n, true), v);
}
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n, uint32_t* v) const {
  return ReadWide(Lookup(n, true), v);
}
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n, float* v) const { return ReadWide(Lookup(n, true), v); }
const wchar_t* TiXmlElement::AttributeUpper(const wchar_t* n, bool* v) const { return ReadWide(Lookup(n, true), v); }

// The Query family shares one helper; each member supplies only the lookup and the attribute's
// conversion.
int TiXmlElement::QueryIntAttribute(const CXmlName& n, int* v) const {
  return Query(m_attributes.Find(n), v, &TiXmlAttribute::QueryIntValue);
}
int TiXmlElement::QueryDoubleAttribute(const CXmlName& n, double* v) const {
  return Query(m_attributes.Find(n), v, &TiXmlAttribute::QueryDoubleValue);
}
int TiXmlElement::QueryFloatAttribute(const CXmlName& n, float* v) const {
  return Query(m_attributes.Find(n), v, &TiXmlAttribute::QueryFloatValue);
}
int TiXmlElement::QueryDwordAttribute(const CXmlName& n, uint32_t* v) const {
  return Query(m_attributes.Find(n), v, &TiXmlAttribute::QueryDwordValue);
}
int TiXmlElement::QueryBoolAttribute(const CXmlName& n, bool* v) const {
  return Query(m_attributes.Find(n), v, &TiXmlAttribute::QueryBoolValue);
}
int TiXmlElement::QueryIntAttributeUpper(const CXmlName& n, int* v) const {
  return Query(m_attributes.FindUpper(n), v, &TiXmlAttribute::QueryIntValue);
}
int TiXmlElement::QueryDoubleAttributeUpper(const CXmlName& n, double* v) const {
  return Query(m_attributes.FindUpper(n), v, &TiXmlAttribute::QueryDoubleValue);
}
int TiXmlElement::QueryFloatAttributeUpper(const CXmlName& n, float* v) const {
  return Query(m_attributes.FindUpper(n), v, &TiXmlAttribute::QueryFloatValue);
}
int TiXmlElement::QueryDwordAttributeUpper(const CXmlName& n, uint32_t* v) const {
  return Query(m_attributes.FindUpper(n), v, &TiXmlAttribute::QueryDwordValue);
}
int TiXmlElement::QueryBoolAttributeUpper(const CXmlName& n, bool* v) const {
  return Query(m_attributes.FindUpper(n), v, &TiXmlAttribute::QueryBoolValue);
}

// A null value is stored as an empty string. The formatted number setters end here, so the name
// check covers them too.
void TiXmlElement::SetAttribute(const CXmlName& name, const char* value) {
  if (UsableName(name)) Lib(this)->SetAttribute(name.Text(), value ? value : "");
}

void TiXmlElement::SetAttribute(const CXmlName& name, const wchar_t* value) {
  if (!UsableName(name)) return;
  // An existing attribute is changed through its own wide setter, which has other rules than the
  // narrowing used for a new one below.
  if (TiXmlAttribute* existing = m_attributes.Find(name)) {
    existing->SetValue(value);
    return;
  }
  Lib(this)->SetAttribute(name.Text(), CXmlValue::NarrowSetterText(value).c_str());
}

// The longest result, "-2147483648", takes 11 characters and a terminator, so 16 bytes are enough.
void TiXmlElement::SetAttribute(const CXmlName& name, int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%i", value);
  SetAttribute(name, text);
}

// The conditional yields an int and so selects the int overload; passing the bool on would call
// this method again without end.
void TiXmlElement::SetAttribute(const CXmlName& name, bool value) { SetAttribute(name, value ? 1 : 0); }

// Written in lower-case hexadecimal: 255 becomes "0xff". The longest text, "0xffffffff", needs 11
// bytes with its terminator.
void TiXmlElement::SetAttribute(const CXmlName& name, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%x", value);
  SetAttribute(name, text);
}

void TiXmlElement::SetAttribute(const CXmlName& name, float value) { SetAttribute(name, static_cast<double>(value)); }

// "%f" keeps six decimals, so 0.0000001 is stored as "0.000000" and does not survive a round trip.
void TiXmlElement::SetAttribute(const CXmlName& name, double value) {
  char text[400];  // "%f" of the largest double is 316 characters
  std::snprintf(text, sizeof(text), "%f", value);
  SetAttribute(name, text);
}

// Null means the lookup found nothing, which lets callers pass a Find result straight in. The
// attribute must not be used after this call.
void TiXmlElement::Remove(const TiXmlAttribute* attribute) {
  if (!attribute) return;
  ::TiXmlAttribute* lib = CXmlWrap::Lib(attribute);
  // Done while the library attribute still exists, since the removal below deletes it.
  CXmlWrap::ReleaseWrapper(lib);
  // Names are unique in an element, so the first of this exact name is this attribute.
  const std::string name = lib->Name();
  // The name is passed from a copy because the attribute that owns the original text is destroyed
  // during this call.
  Lib(this)->RemoveAttribute(name.c_str());
}

void TiXmlElement::RemoveAttribute(const CXmlName& name) { Remove(m_attributes.Find(name)); }
// Only the search ignores case: looking for "size" may find "Size", and Remove then deletes it
// under its exact name.
void TiXmlElement::RemoveAttributeUpper(const CXmlName& name) { Remove(m_attributes.FindUpper(name)); }

const char* TiXmlElement::GetText() const { return Lib(this)->GetText(); }

void TiXmlElement::Clear() {
  // The base call handles the children; the loop then fetches the first attribute afresh each
  // time, because the previous one has just been deleted.
  TiXmlNode::Clear();
  while (const TiXmlAttribute* first = FirstAttribute()) Remove(first);
}

}  // namespace zelxml
