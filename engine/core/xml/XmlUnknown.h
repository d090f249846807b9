// A tag the parser does not know (a DTD, for one): kept as its text and written back unchanged.
#pragma once

#include "core/xml/XmlNode.h"

namespace zelxml {

class TiXmlUnknown : public TiXmlNode {
  friend class CXmlWrap;

 public:
  TiXmlUnknown();
  ~TiXmlUnknown() override;

  const TiXmlUnknown* ToUnknown() const override { return this; }
  TiXmlUnknown* ToUnknown() override { return this; }

 private:
  TiXmlUnknown(const SXmlAdopt&, void* lib);
};

}  // namespace zelxml
