/*
 * Wraps the XML layer's lookups so that a null element gives null, false or the fallback, which
 * lets callers chain Child, Next and Attribute without testing each step.
 */
#include "app/XmlRead.h"

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlName.h"

namespace appxml {

const wchar_t* Attribute(const TiXmlElement* element, const char* name) {
  if (!element) return nullptr;
  const zelxml::TiXmlAttribute* attribute = element->FindAttributeUpper(name);
  return attribute ? attribute->ValueUtf8() : nullptr;
}

std::wstring AttributeOr(const TiXmlElement* element, const char* name, const std::wstring& fallback) {
  const wchar_t* value = Attribute(element, name);
  // Chosen on a null pointer, not on empty text, whereas the getters of CSettingsFile also turn
  // down empty values.
  return value ? std::wstring(value) : fallback;
}

bool NameIs(const TiXmlElement* element, const char* name) {
  return element && element->Value() && zelxml::CXmlName::EqualIgnoringCase(element->Value(), name);
}

const TiXmlElement* Child(const TiXmlElement* element, const char* name) {
  return element ? element->FirstChildElementUpper(name) : nullptr;
}

const TiXmlElement* Next(const TiXmlElement* previous, const char* name) {
  return previous ? previous->NextSiblingElementUpper(name) : nullptr;
}

}  // namespace appxml
