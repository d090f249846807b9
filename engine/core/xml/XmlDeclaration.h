// The XML declaration "<?xml ...?>": version, encoding and standalone, each possibly empty.
#pragma once

#include <string>

#include "core/xml/XmlNode.h"

namespace zelxml {

class TiXmlDeclaration : public TiXmlNode {
  friend class CXmlWrap;

 public:
  TiXmlDeclaration();
  // Any part may be null and is then stored as empty.
  TiXmlDeclaration(const char* version, const char* encoding, const char* standalone);
  TiXmlDeclaration(const std::string& version, const std::string& encoding, const std::string& standalone);
  ~TiXmlDeclaration() override;

  // The text belongs to the library object, so copy it if it must outlive this node.
  const char* Version() const;
  const char* Encoding() const;
  const char* Standalone() const;

  const TiXmlDeclaration* ToDeclaration() const override { return this; }
  TiXmlDeclaration* ToDeclaration() override { return this; }

 private:
  // Wraps a library node that already exists instead of allocating one; private, so outside
  // callers reach it through the friend CXmlWrap.
  TiXmlDeclaration(const SXmlAdopt&, void* lib);
};

}  // namespace zelxml
