// An XML document: the root of a tree, the parser's error state, and loading and saving
// through the engine's file object and file system, so that a file is found wherever resources
// are (root and overlay folders, resource paths, zip packs). Files may be plain or packed (see
// CXmlPack); loading recognises both. The document keeps its file name as its value: a narrow
// name in the value, a wide name in the wide copy of the value.
#pragma once

#include <cstddef>
#include <string>

#include "core/xml/XmlElement.h"
#include "core/xml/XmlNode.h"

namespace zelxml {


class TiXmlDocument : public TiXmlNode {
  friend class CXmlWrap;

 public:
  TiXmlDocument();
  explicit TiXmlDocument(const char* fileName);
  explicit TiXmlDocument(const std::string& fileName);
  explicit TiXmlDocument(const wchar_t* fileName);
  explicit TiXmlDocument(const std::wstring& fileName);
  TiXmlDocument(const TiXmlDocument& copy);
  TiXmlDocument& operator=(const TiXmlDocument& copy);
  ~TiXmlDocument() override;

  // Reads and parses a file found by the file system; true when it was read and parsed without
  // error. A missing or unreadable file sets error TIXML_ERROR_OPENING_FILE; an empty file
  // fails without an error. The name stays stored after a failed load.
  bool LoadFile(const char* fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(const std::string& fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(const wchar_t* fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  bool LoadFile(const std::wstring& fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  // Loads the document's own file name: the narrow one, else (or when it fails) the wide one.
  bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
  // What LoadFile does with the bytes of a file: the whole content, plain or packed, any line
  // ends. The children of the previous content go first.
  bool LoadFromMemory(const void* bytes, size_t size, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

  // Writes the document (with the UTF-8 signature when the loaded text had one) to a file
  // opened for text writing; with `pack`, the file is then rewritten in the packed form. False
  // when the file cannot be opened or written whole.
  bool SaveFile(const char* fileName, bool pack = false) const;
  bool SaveFile(const std::string& fileName, bool pack = false) const;
  bool SaveFile(const wchar_t* fileName, bool pack = false) const;
  bool SaveFile(const std::wstring& fileName, bool pack = false) const;
  bool SaveFile(bool pack = false) const;

  // Parses `text` into the document (added after any children it has); Error() tells the
  // result. Returns what the parser returns (null, as it stands, also after a success).
  const char* Parse(const char* text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

  const TiXmlElement* RootElement() const { return FirstChildElement(); }
  TiXmlElement* RootElement() { return FirstChildElement(); }

  bool Error() const;
  int ErrorId() const;
  const char* ErrorDesc() const;
  // 1-based; 0 when the error has no position.
  int ErrorRow() const;
  int ErrorCol() const;
  // Sets the error `errorId` without a position, unless an error is already set.
  void SetError(int errorId);
  void ClearError();
  void SetTabSize(int tabSize);
  int TabSize() const;

  // The loaded text began with the UTF-8 signature EF BB BF (saving writes it back).
  bool HasUtf8Signature() const { return m_utf8Signature; }

  using TiXmlNode::Print;
  void Print() const;  // to stdout

  TiXmlNode* Clone() const override;
  const TiXmlDocument* ToDocument() const override { return this; }
  TiXmlDocument* ToDocument() override { return this; }

 private:
  TiXmlDocument(const SXmlAdopt&, void* lib);
  // Drops the previous content before a load.
  void StartLoad();
  bool ParseFileBytes(const char* bytes, size_t size, TiXmlEncoding encoding);
  // Parses `text` with zero bytes appended (the parser may read a little past the end).
  const char* ParsePadded(std::string& text, TiXmlEncoding encoding);
  void StoreFileName(const char* fileName);
  void StoreFileName(const wchar_t* fileName);
  // The bytes a save writes in the plain form.
  std::string FileText() const;
  template <class Char>
  bool LoadNamed(const Char* fileName, TiXmlEncoding encoding);
  template <class Char>
  bool SaveNamed(const Char* fileName, bool pack) const;

  bool m_utf8Signature = false;
};

}  // namespace zelxml
