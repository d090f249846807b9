// A text node, plain or CDATA; its value is the text as the document holds it (entities
// resolved).
#pragma once

#include <string>

#include "core/xml/XmlNode.h"

namespace zelxml {

class TiXmlText : public TiXmlNode {
  friend class CXmlWrap;

 public:
  explicit TiXmlText(const char* text);
  explicit TiXmlText(const std::string& text);
  TiXmlText(const TiXmlText& copy);
  TiXmlText& operator=(const TiXmlText&) = delete;
  ~TiXmlText() override;

  bool CDATA() const;
  void SetCDATA(bool cdata);

  const TiXmlText* ToText() const override { return this; }
  TiXmlText* ToText() override { return this; }

 private:
  TiXmlText(const SXmlAdopt&, void* lib);
};

}  // namespace zelxml
