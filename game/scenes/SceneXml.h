// Attribute reads of the scene files: names found without regard to ASCII case, values as
// wide strings.
#pragma once

#include <string>

namespace zelxml {
class TiXmlElement;
}

namespace scenexml {

// The attribute's text, or null when the element has no such attribute.
const wchar_t* Attr(const zelxml::TiXmlElement* element, const char* name);
// The text, empty when absent.
std::wstring Text(const zelxml::TiXmlElement* element, const char* name);
float Float(const zelxml::TiXmlElement* element, const char* name, float fallback);
int Int(const zelxml::TiXmlElement* element, const char* name, int fallback);
// "true" (any case) or a non-zero number.
bool Bool(const zelxml::TiXmlElement* element, const char* name);

}  // namespace scenexml
