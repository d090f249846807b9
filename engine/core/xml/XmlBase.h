// Root of the engine's XML document model. The parsing, the entities, the node tree, cloning and
// printing to a C stream are TinyXML's; the engine's classes wrap its objects (one wrapper per
// library object, made on first use) and add wide-string forms, case-insensitive lookups, typed
// values and printing into the engine file object. Only the layer's own sources see the library.
//
// A document and its nodes are used by one thread at a time: even reads refresh wide copies.
#pragma once

#include <cstdio>
#include <string>

namespace zelfile {
class CFileWinPC;
}

namespace zelxml {

// Query results.
enum { TIXML_SUCCESS, TIXML_NO_ATTRIBUTE, TIXML_WRONG_TYPE };

// Text encodings handed to the parser; loads pass TIXML_ENCODING_UNKNOWN.
enum TiXmlEncoding { TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY };
const TiXmlEncoding TIXML_DEFAULT_ENCODING = TIXML_ENCODING_UNKNOWN;

class CXmlWrap;

class TiXmlBase {
  friend class CXmlWrap;

 public:
  // The parser's error ids (ErrorId() of a document).
  enum {
    TIXML_NO_ERROR = 0,
    TIXML_ERROR,
    TIXML_ERROR_OPENING_FILE,
    TIXML_ERROR_PARSING_ELEMENT,
    TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME,
    TIXML_ERROR_READING_ELEMENT_VALUE,
    TIXML_ERROR_READING_ATTRIBUTES,
    TIXML_ERROR_PARSING_EMPTY,
    TIXML_ERROR_READING_END_TAG,
    TIXML_ERROR_PARSING_UNKNOWN,
    TIXML_ERROR_PARSING_COMMENT,
    TIXML_ERROR_PARSING_DECLARATION,
    TIXML_ERROR_DOCUMENT_EMPTY,
    TIXML_ERROR_EMBEDDED_NULL,
    TIXML_ERROR_PARSING_CDATA,
    TIXML_ERROR_DOCUMENT_TOP_ONLY,
    TIXML_ERROR_STRING_COUNT
  };

  TiXmlBase(const TiXmlBase&) = delete;
  TiXmlBase& operator=(const TiXmlBase&) = delete;
  virtual ~TiXmlBase();

  // 1-based position in the parsed text; 0 when not parsed.
  int Row() const;
  int Column() const;

  // The caller's own pointer; the layer never reads it.
  void SetUserData(void* user) { m_userData = user; }
  void* GetUserData() { return m_userData; }
  const void* GetUserData() const { return m_userData; }

  // The parser's printing into a C stream.
  virtual void Print(FILE* cfile, int depth) const = 0;
  // The same text into the engine file object (written whole).
  virtual void Print(zelfile::CFileWinPC& file, int depth) const;
  // The same text appended to `out`.
  virtual void Print(std::string& out, int depth) const = 0;

  static void SetCondenseWhiteSpace(bool condense);
  static bool IsWhiteSpaceCondensed();

 protected:
  TiXmlBase() = default;

  // The library object wrapped (a node or an attribute, seen as the library's base class);
  // null once the library object has gone with its tree.
  void* m_lib = nullptr;

 private:
  void* m_userData = nullptr;
};

// Tag of the constructors that wrap an existing library object.
struct SXmlAdopt {};

}  // namespace zelxml
