/*
 * Walks the library's own attribute list on each call and returns the engine wrapper of the
 * attribute found, so results follow changes to the element at once.
 */
#include "core/xml/XmlAttributeSet.h"

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlWrap.h"

namespace zelxml {

TiXmlAttribute* TiXmlAttributeSet::First() const {
  return CXmlWrap::Wrap(CXmlWrap::Lib(&m_owner)->FirstAttribute());
}

TiXmlAttribute* TiXmlAttributeSet::Last() const {
  return CXmlWrap::Wrap(CXmlWrap::Lib(&m_owner)->LastAttribute());
}

// Only the match is wrapped; attributes passed over get no wrapper.
TiXmlAttribute* TiXmlAttributeSet::Find(const CXmlName& name, bool ignoreCase) const {
  for (::TiXmlAttribute* attribute = CXmlWrap::Lib(&m_owner)->FirstAttribute(); attribute;
       attribute = attribute->Next())
    if (name.Matches(attribute->Name(), ignoreCase)) return CXmlWrap::Wrap(attribute);
  return nullptr;
}

}  // namespace zelxml
