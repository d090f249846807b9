/*
 * Creates comment nodes, each constructor but the adopting one allocating a library comment, and
 * takes a null text as empty.
 */
#include "core/xml/XmlComment.h"

#include "core/xml/XmlWrap.h"

namespace zelxml {

TiXmlComment::TiXmlComment() : TiXmlNode(CXmlWrap::Handle(new ::TiXmlComment())) {}
TiXmlComment::TiXmlComment(const char* text) : TiXmlNode(CXmlWrap::Handle(new ::TiXmlComment(text ? text : ""))) {}
TiXmlComment::TiXmlComment(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlComment::~TiXmlComment() = default;

}  // namespace zelxml
