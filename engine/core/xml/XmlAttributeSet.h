// The attributes of one element, in document order, as a view over the element; it holds
// nothing of its own.
#pragma once

#include "core/xml/XmlName.h"

namespace zelxml {

class TiXmlAttribute;
class TiXmlElement;

class TiXmlAttributeSet {
 public:
  explicit TiXmlAttributeSet(const TiXmlElement& owner) : m_owner(owner) {}
  TiXmlAttributeSet(const TiXmlAttributeSet&) = delete;
  TiXmlAttributeSet& operator=(const TiXmlAttributeSet&) = delete;

  // Null when the element has no attributes.
  TiXmlAttribute* First() const;
  TiXmlAttribute* Last() const;
  // The first attribute of the name, exactly or ignoring ASCII case; null when none.
  TiXmlAttribute* Find(const CXmlName& name) const { return Find(name, false); }
  TiXmlAttribute* FindUpper(const CXmlName& name) const { return Find(name, true); }
  TiXmlAttribute* Find(const CXmlName& name, bool ignoreCase) const;

 private:
  const TiXmlElement& m_owner;
};

}  // namespace zelxml
