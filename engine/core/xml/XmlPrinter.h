// Prints library nodes and attributes into memory, byte for byte as the parser's own printing
// into a C stream does: four spaces a depth level, "<name attr=\"v\" />" for an empty element,
// one line for an element whose only child is text, the parser's escaping of texts and
// attributes. Internal to the XML layer.
#pragma once

#include <string>

#include "core/xml/XmlWrap.h"

namespace zelxml {

class CXmlPrinter {
 public:
  static void Append(std::string& out, const ::TiXmlNode& node, int depth);
  static void Append(std::string& out, const ::TiXmlAttribute& attribute);
};

}  // namespace zelxml
