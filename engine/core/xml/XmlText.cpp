/*
 * Gives the library's text nodes an engine wrapper: each public constructor makes a new library
 * text and passes its handle to the base class, and the CDATA calls go straight through to it.
 */
#include "core/xml/XmlText.h"

#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

::TiXmlText* Lib(const TiXmlText* text) { return static_cast<::TiXmlText*>(CXmlWrap::Lib(static_cast<const TiXmlNode*>(text))); }

void* CopyText(const TiXmlText& copy) {
  ::TiXmlText* text = new ::TiXmlText(*Lib(&copy));
  // The library's copy takes over the user-data pointer, which still names the original's wrapper.
  text->SetUserData(nullptr);
  return CXmlWrap::Handle(text);
}

}  // namespace

TiXmlText::TiXmlText(const char* text) : TiXmlNode(CXmlWrap::Handle(new ::TiXmlText(text ? text : ""))) {}
TiXmlText::TiXmlText(const std::string& text) : TiXmlText(text.c_str()) {}
TiXmlText::TiXmlText(const TiXmlText& copy) : TiXmlNode(CopyText(copy)) {}
TiXmlText::TiXmlText(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlText::~TiXmlText() = default;

bool TiXmlText::CDATA() const { return Lib(this)->CDATA(); }
void TiXmlText::SetCDATA(bool cdata) { Lib(this)->SetCDATA(cdata); }

}  // namespace zelxml
