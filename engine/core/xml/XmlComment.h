// A comment node; its value is the text between "<!--" and "-->".
#pragma once

#include "core/xml/XmlNode.h"

namespace zelxml {

class TiXmlComment : public TiXmlNode {
  friend class CXmlWrap;

 public:
  TiXmlComment();
  explicit TiXmlComment(const char* text);
  ~TiXmlComment() override;

  const TiXmlComment* ToComment() const override { return this; }
  TiXmlComment* ToComment() override { return this; }

 private:
  TiXmlComment(const SXmlAdopt&, void* lib);
};

}  // namespace zelxml
