/*
 * Wraps the library's unknown node, either one made here or one handed in.
 */
#include "core/xml/XmlUnknown.h"

#include "core/xml/XmlWrap.h"

namespace zelxml {

TiXmlUnknown::TiXmlUnknown() : TiXmlNode(CXmlWrap::Handle(new ::TiXmlUnknown())) {}
TiXmlUnknown::TiXmlUnknown(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlUnknown::~TiXmlUnknown() = default;

}  // namespace zelxml
