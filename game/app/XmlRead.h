// Small reading helpers over the XML layer shared by the configuration and the settings file:
// child elements and attributes by name ignoring ASCII case.
#pragma once

#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"

namespace appxml {

using zelxml::TiXmlElement;

// The attribute's text as a wide string, or null when the element has no such attribute.
const wchar_t* Attribute(const TiXmlElement* element, const char* name);
// The attribute's text, or `fallback` when it is missing.
std::wstring AttributeOr(const TiXmlElement* element, const char* name, const std::wstring& fallback);
bool NameIs(const TiXmlElement* element, const char* name);
// The first child element of that name, or null.
const TiXmlElement* Child(const TiXmlElement* element, const char* name);
// The next sibling of that name after `previous`, or null.
const TiXmlElement* Next(const TiXmlElement* previous, const char* name);

}  // namespace appxml

#define APPXML_FOR_EACH(child, parent, name) \
  for (const ::zelxml::TiXmlElement* child = ::appxml::Child(parent, name); child; \
       child = ::appxml::Next(child, name))
