#include "core/xml/XmlDocument.h"

#include <cstring>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlPack.h"
#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

const wchar_t kSource[] = L"..\\Core\\Source\\XmlDocument";

::TiXmlDocument* Lib(const TiXmlDocument* document) {
  return static_cast<::TiXmlDocument*>(CXmlWrap::Lib(static_cast<const TiXmlNode*>(document)));
}

// The library keeps a node's position protected; a load resets the document's own.
struct CLocationAccess : ::TiXmlDocument {
  using Member = TiXmlCursor(::TiXmlBase::*);
  static Member Location() { return &CLocationAccess::location; }
};

void* CopyDocument(const TiXmlDocument& copy) {
  ::TiXmlDocument* document = new ::TiXmlDocument(*Lib(&copy));
  CXmlWrap::ForgetCopiedWrappers(document);
  return CXmlWrap::Handle(document);
}

// Zero bytes after the end of every text handed to the parser. The parser steps over a UTF-8
// lead byte by the length the byte announces, even when the text ends inside that sequence, and
// would read past the end of a text held in a buffer of its own length.
const size_t kParsePadding = 16;

// The parser recurses once a nesting level and runs out of stack on a text nested some tens of
// thousands of elements deep; such a text is refused before it reaches the parser.
const int kMaxNesting = 1000;

const char* SkipPast(const char* p, const char* end) {
  const char* found = std::strstr(p, end);
  return found ? found + std::strlen(end) : p + std::strlen(p);
}

// An upper bound of how deep the parser would nest the elements of `text`; counting stops past
// `limit`. Comments and CDATA end where the parser ends them, tags at their '>' outside quotes.
int NestingDepth(const char* p, int limit) {
  int depth = 0;
  int deepest = 0;
  while ((p = std::strchr(p, '<')) != nullptr) {
    if (p[1] == '/') {
      if (depth) --depth;
      p += 2;
    } else if (std::strncmp(p, "<!--", 4) == 0) {
      p = SkipPast(p + 4, "-->");
    } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
      p = SkipPast(p + 9, "]]>");
    } else if (p[1] == '!' || p[1] == '?') {
      p = SkipPast(p + 1, ">");
    } else {
      const char* q = p + 1;
      for (char quote = 0; *q && (quote || *q != '>'); ++q) {
        if (quote) {
          if (*q == quote) quote = 0;
        } else if (*q == '"' || *q == '\'') {
          quote = *q;
        }
      }
      if (!(*q && q[-1] == '/') && ++depth > deepest && (deepest = depth) > limit) return deepest;
      p = *q ? q + 1 : q;
    }
  }
  return deepest;
}

bool BeginsWithSignature(const char* text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  return bytes && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

}  // namespace

TiXmlDocument::TiXmlDocument() : TiXmlNode(CXmlWrap::Handle(new ::TiXmlDocument())) {}
TiXmlDocument::TiXmlDocument(const char* fileName)
    : TiXmlNode(CXmlWrap::Handle(new ::TiXmlDocument(fileName ? fileName : ""))) {}
TiXmlDocument::TiXmlDocument(const std::string& fileName) : TiXmlDocument(fileName.c_str()) {}
TiXmlDocument::TiXmlDocument(const wchar_t* fileName) : TiXmlDocument() {
  if (fileName) m_wideValue = fileName;
}
TiXmlDocument::TiXmlDocument(const std::wstring& fileName) : TiXmlDocument(fileName.c_str()) {}
TiXmlDocument::TiXmlDocument(const TiXmlDocument& copy)
    : TiXmlNode(CopyDocument(copy)), m_utf8Signature(copy.m_utf8Signature) {
  m_wideValue = copy.m_wideValue;
  SetUserData(const_cast<void*>(copy.GetUserData()));
}
TiXmlDocument::TiXmlDocument(const SXmlAdopt&, void* lib) : TiXmlNode(lib) {}
TiXmlDocument::~TiXmlDocument() = default;

TiXmlDocument& TiXmlDocument::operator=(const TiXmlDocument& copy) {
  if (this == &copy) return *this;
  CXmlWrap::Assign(this, Lib(this), *Lib(&copy));
  m_utf8Signature = copy.m_utf8Signature;
  m_wideValue = copy.m_wideValue;
  SetUserData(const_cast<void*>(copy.GetUserData()));
  return *this;
}

void TiXmlDocument::StartLoad() {
  Clear();
  (Lib(this)->*CLocationAccess::Location()).Clear();
  m_utf8Signature = false;
}

bool TiXmlDocument::LoadFromMemory(const void* bytes, size_t size, TiXmlEncoding encoding) {
  StartLoad();
  if (!bytes || !size) return false;
  return ParseFileBytes(static_cast<const char*>(bytes), size, encoding);
}

bool TiXmlDocument::ParseFileBytes(const char* bytes, size_t size, TiXmlEncoding encoding) {
  std::string text = CXmlPack::ParseText(bytes, size);
  ParsePadded(text, encoding);
  // The parser passes over what it does not know (a DOCTYPE's internal subset, for one) and
  // may end without an element: a document without its root is no loaded document.
  if (!Error() && !RootElement()) SetError(TIXML_ERROR_DOCUMENT_EMPTY);
  return !Error();
}

const char* TiXmlDocument::Parse(const char* text, TiXmlEncoding encoding) {
  std::string copy = text ? text : "";
  const char* end = ParsePadded(copy, encoding);
  return end ? text + (end - copy.c_str()) : nullptr;
}

const char* TiXmlDocument::ParsePadded(std::string& text, TiXmlEncoding encoding) {
  if (encoding == TIXML_ENCODING_UNKNOWN && BeginsWithSignature(text.c_str())) m_utf8Signature = true;
  if (NestingDepth(text.c_str(), kMaxNesting) > kMaxNesting) {
    ZEL_LOG_WARNING("", kSource, L"TiXmlDocument::Parse. Elements nested deeper than %d levels are not supported",
                    kMaxNesting);
    ClearError();
    SetError(TIXML_ERROR);
    return nullptr;
  }
  const size_t length = text.size();
  text.append(kParsePadding, '\0');
  const char* start = text.c_str();
  const char* end = Lib(this)->Parse(start, nullptr, static_cast<::TiXmlEncoding>(encoding));
  // A position inside the padding is the end of the text.
  return end && static_cast<size_t>(end - start) > length ? start + length : end;
}

std::string TiXmlDocument::FileText() const {
  std::string text;
  if (m_utf8Signature) text = "\xEF\xBB\xBF";
  Print(text, 0);
  return text;
}

bool TiXmlDocument::Error() const { return Lib(this)->Error(); }
int TiXmlDocument::ErrorId() const { return Lib(this)->ErrorId(); }
const char* TiXmlDocument::ErrorDesc() const { return Lib(this)->ErrorDesc(); }
int TiXmlDocument::ErrorRow() const { return Lib(this)->ErrorRow(); }
int TiXmlDocument::ErrorCol() const { return Lib(this)->ErrorCol(); }

void TiXmlDocument::SetError(int errorId) {
  if (errorId <= TIXML_NO_ERROR || errorId >= TIXML_ERROR_STRING_COUNT) errorId = TIXML_ERROR;
  Lib(this)->SetError(errorId, nullptr, nullptr, ::TIXML_ENCODING_UNKNOWN);
}

void TiXmlDocument::ClearError() { Lib(this)->ClearError(); }
void TiXmlDocument::SetTabSize(int tabSize) { Lib(this)->SetTabSize(tabSize); }
int TiXmlDocument::TabSize() const { return Lib(this)->TabSize(); }
void TiXmlDocument::Print() const { Print(stdout, 0); }

TiXmlNode* TiXmlDocument::Clone() const {
  TiXmlDocument* clone = TiXmlNode::Clone()->ToDocument();
  clone->m_utf8Signature = m_utf8Signature;
  clone->m_wideValue = m_wideValue;
  return clone;
}

}  // namespace zelxml
