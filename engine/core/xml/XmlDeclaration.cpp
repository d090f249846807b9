/*
 * Creates XML declaration nodes over library declaration objects and reads their three parts
 * straight from those objects, keeping no copy here.
 */
#include "core/xml/XmlDeclaration.h"

#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

::TiXmlDeclaration* Lib(const TiXmlDeclaration* declaration) {
  // The inner cast selects the lookup for the node base; the outer one restores the declaration
  // type the constructors allocated.
  return static_cast<::TiXmlDeclaration*>(CXmlWrap::Lib(static_cast<const TiXmlNode*>(declaration)));
}

// Lets callers leave out a part by passing null, which is handed to the library as an empty
// string.
const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

TiXmlDeclaration::TiXmlDeclaration() : TiXmlNode(CXmlWrap::Handle(new ::TiXmlDeclaration())) {}
TiXmlDeclaration::TiXmlDeclaration(const char* version, const char* encoding, const char* standalone)
    : TiXmlNode(CXmlWrap::Handle(new ::TiXmlDeclaration(OrEmpty(version), OrEmpty(encoding), OrEmpty(standalone)))) {}
// Goes through c_str(), so a part ends at its first embedded zero character.
TiXmlDeclaration::TiXmlDeclaration(const std::string& version, const std::string& encoding,
                                   const std::string& standalone)
    : TiXmlDeclaration(version.c_str(), encoding.c_str(), standalone.c_str()) {}
TiXmlDeclaration::TiXmlDeclaration(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlDeclaration::~TiXmlDeclaration() = default;

const char* TiXmlDeclaration::Version() const { return Lib(this)->Version(); }
const char* TiXmlDeclaration::Encoding() const { return Lib(this)->Encoding(); }
const char* TiXmlDeclaration::Standalone() const { return Lib(this)->Standalone(); }

}  // namespace zelxml
