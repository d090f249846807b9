/*
 * Implements tree nodes as wrappers around TinyXML nodes: a method fetches the library node with
 * CXmlWrap::Lib, works on it, and passes a resulting node back through CXmlWrap::Wrap. Lookups by
 * name share Find, and the text getters share FirstTextChild. Edits must keep wrappers and library
 * nodes in step: wrappers are released before the library deletes their nodes, and a fresh copy is
 * cut loose from its original's wrappers before it gets its own.
 */
#include "core/xml/XmlNode.h"

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlPrinter.h"
#include "core/xml/XmlValue.h"
#include "core/xml/XmlWrap.h"

namespace zelxml {

namespace {

const wchar_t kNoWideText[] = L"";

// A node that could become a child: not a document, not this node or one above it.
bool CanAdopt(const ::TiXmlNode* parent, const ::TiXmlNode* child) {
  if (child->Type() == ::TiXmlNode::TINYXML_DOCUMENT) return false;
  // The walk starts at the parent itself, so linking a node under itself is refused too; either
  // link would close a cycle in the tree.
  for (const ::TiXmlNode* up = parent; up; up = up->Parent())
    if (up == child) return false;
  return true;
}

// Does nothing for a node outside a document, since the error is recorded on the document.
void SetTopOnlyError(::TiXmlNode* node) {
  if (::TiXmlDocument* document = node->GetDocument())
    document->SetError(::TiXmlBase::TIXML_ERROR_DOCUMENT_TOP_ONLY, nullptr, nullptr, ::TIXML_ENCODING_UNKNOWN);
}

// The wrapper of a copy the library just made.
zelxml::TiXmlNode* WrapCopy(::TiXmlNode* copy) {
  // TinyXML copies the user data along with a node, so the copy still refers to its original's
  // wrappers; this must be undone before Wrap looks at it.
  CXmlWrap::ForgetCopiedWrappers(copy);
  return CXmlWrap::Wrap(copy);
}

}  // namespace

TiXmlNode::TiXmlNode(void* lib) { CXmlWrap::Attach(this, static_cast<::TiXmlBase*>(lib)); }

// Deleting a wrapper deletes its library node as well. The links in both directions are cut first,
// so the library's deletion cannot lead back to this half-destroyed object. A parent deletes the
// child as it unlinks it; a node without a parent is deleted directly.
TiXmlNode::~TiXmlNode() {
  ::TiXmlNode* node = CXmlWrap::Lib(this);
  if (!node) return;  // gone with its tree
  CXmlWrap::Release(node, false);
  node->SetUserData(nullptr);
  m_lib = nullptr;
  if (::TiXmlNode* parent = node->Parent())
    parent->RemoveChild(node);
  else
    delete node;
}

const char* TiXmlNode::Value() const { return CXmlWrap::Lib(this)->Value(); }
const std::string& TiXmlNode::ValueStr() const { return CXmlWrap::Lib(this)->ValueStr(); }
void TiXmlNode::SetValue(const char* value) { CXmlWrap::Lib(this)->SetValue(value ? value : ""); }
void TiXmlNode::SetValue(const std::string& value) { SetValue(value.c_str()); }

void TiXmlNode::SetValue(const wchar_t* value) {
  // The narrow form differs: there a null or empty text empties the value.
  if (!value || !*value) return;
  CXmlWrap::Lib(this)->SetValue(CXmlValue::NarrowSetterText(value));
}

void TiXmlNode::SetValue(const std::wstring& value) { SetValue(value.c_str()); }

void TiXmlNode::SetValueW() const { CXmlValue::RefreshWide(m_wideValue, Value()); }

const wchar_t* TiXmlNode::ValueUtf8() const {
  SetValueW();
  return m_wideValue.c_str();
}

int TiXmlNode::Type() const { return CXmlWrap::Lib(this)->Type(); }
bool TiXmlNode::NoChildren() const { return CXmlWrap::Lib(this)->NoChildren(); }
const TiXmlNode* TiXmlNode::Parent() const { return CXmlWrap::Wrap(CXmlWrap::Lib(this)->Parent()); }

const TiXmlDocument* TiXmlNode::GetDocument() const {
  const TiXmlNode* document = CXmlWrap::Wrap(CXmlWrap::Lib(this)->GetDocument());
  return document ? document->ToDocument() : nullptr;
}

const TiXmlNode* TiXmlNode::FirstChild() const { return CXmlWrap::Wrap(CXmlWrap::Lib(this)->FirstChild()); }
const TiXmlNode* TiXmlNode::LastChild() const { return CXmlWrap::Wrap(CXmlWrap::Lib(this)->LastChild()); }
const TiXmlNode* TiXmlNode::NextSibling() const { return CXmlWrap::Wrap(CXmlWrap::Lib(this)->NextSibling()); }
const TiXmlNode* TiXmlNode::PreviousSibling() const {
  return CXmlWrap::Wrap(CXmlWrap::Lib(this)->PreviousSibling());
}

// Picks the starting node from `where`, then walks on in the same direction, comparing library
// values and wrapping only the match. With children a, b, A and the name "a", LAST_CHILD gives the
// third child when case is ignored and the first when it is not.
const TiXmlNode* TiXmlNode::Find(EFind where, const CXmlName& name, bool ignoreCase) const {
  const ::TiXmlNode* self = CXmlWrap::Lib(this);
  const ::TiXmlNode* node = nullptr;
  switch (where) {
    case FIRST_CHILD: node = self->FirstChild(); break;
    case LAST_CHILD: node = self->LastChild(); break;
    case NEXT_SIBLING: node = self->NextSibling(); break;
    case PREVIOUS_SIBLING: node = self->PreviousSibling(); break;
  }
  const bool forwards = where == FIRST_CHILD || where == NEXT_SIBLING;
  for (; node; node = forwards ? node->NextSibling() : node->PreviousSibling())
    if (name.Matches(node->Value(), ignoreCase)) return CXmlWrap::Wrap(const_cast<::TiXmlNode*>(node));
  return nullptr;
}

// Find matches any kind of node by value, so a comment or text equal to the name is skipped: in
// <!--item--><item/> the element is found, not the comment. The search resumes with NEXT_SIBLING,
// so `where` must be a forward start, as it is in the callers here.
const TiXmlElement* TiXmlNode::FindElement(EFind where, const CXmlName& name, bool ignoreCase) const {
  const TiXmlNode* node = Find(where, name, ignoreCase);
  while (node && !node->ToElement()) node = node->Find(NEXT_SIBLING, name, ignoreCase);
  return node ? node->ToElement() : nullptr;
}

const TiXmlElement* TiXmlNode::FirstChildElement() const {
  return CXmlWrap::Wrap(const_cast<::TiXmlElement*>(CXmlWrap::Lib(this)->FirstChildElement()));
}
const TiXmlElement* TiXmlNode::FirstChildElement(const CXmlName& name) const {
  return FindElement(FIRST_CHILD, name, false);
}
const TiXmlElement* TiXmlNode::FirstChildElementUpper(const CXmlName& name) const {
  return FindElement(FIRST_CHILD, name, true);
}
const TiXmlElement* TiXmlNode::NextSiblingElement() const {
  return CXmlWrap::Wrap(const_cast<::TiXmlElement*>(CXmlWrap::Lib(this)->NextSiblingElement()));
}
const TiXmlElement* TiXmlNode::NextSiblingElement(const CXmlName& name) const {
  return FindElement(NEXT_SIBLING, name, false);
}
const TiXmlElement* TiXmlNode::NextSiblingElementUpper(const CXmlName& name) const {
  return FindElement(NEXT_SIBLING, name, true);
}

// Once `previous` is given, only its own siblings are followed and this node is not consulted.
// Fetch the next node before removing `previous`, because the step reads from it.
const TiXmlNode* TiXmlNode::IterateChildren(const TiXmlNode* previous) const {
  return previous ? previous->NextSibling() : FirstChild();
}
const TiXmlNode* TiXmlNode::IterateChildren(const CXmlName& name, const TiXmlNode* previous) const {
  return previous ? previous->NextSibling(name) : FirstChild(name);
}
const TiXmlNode* TiXmlNode::IterateChildrenUpper(const CXmlName& name, const TiXmlNode* previous) const {
  return previous ? previous->NextSiblingUpper(name) : FirstChildUpper(name);
}
const TiXmlElement* TiXmlNode::IterateChildrenElement(const TiXmlNode* previous) const {
  return previous ? previous->NextSiblingElement() : FirstChildElement();
}
const TiXmlElement* TiXmlNode::IterateChildrenElement(const CXmlName& name, const TiXmlNode* previous) const {
  return previous ? previous->NextSiblingElement(name) : FirstChildElement(name);
}
const TiXmlElement* TiXmlNode::IterateChildrenElementUpper(const CXmlName& name,
                                                           const TiXmlNode* previous) const {
  return previous ? previous->NextSiblingElementUpper(name) : FirstChildElementUpper(name);
}

// Looks at direct children only and stops at the first text: <a>1<b/>2</a> yields "1", and text
// inside <b> would not count.
const TiXmlNode* TiXmlNode::FirstTextChild() const {
  for (::TiXmlNode* node = CXmlWrap::Lib(this)->FirstChild(); node; node = node->NextSibling())
    if (node->Type() == ::TiXmlNode::TINYXML_TEXT) return CXmlWrap::Wrap(node);
  return nullptr;
}

const char* TiXmlNode::GetText() const {
  const TiXmlNode* text = FirstTextChild();
  return text ? text->Value() : "";
}

const wchar_t* TiXmlNode::GetTextUtf8() const {
  const TiXmlNode* text = FirstTextChild();
  return text ? text->ValueUtf8() : kNoWideText;
}

// A missing text reaches these readers as "", never as null.
int TiXmlNode::GetTextInt() const { return CXmlValue::ReadInt(TiXmlNode::GetText()); }
uint32_t TiXmlNode::GetTextDword() const { return CXmlValue::ReadHex(TiXmlNode::GetText()); }
float TiXmlNode::GetTextFloat() const { return CXmlValue::ReadFloat(TiXmlNode::GetText()); }
double TiXmlNode::GetTextDouble() const { return CXmlValue::ReadDouble(TiXmlNode::GetText()); }
bool TiXmlNode::GetTextBool() const { return CXmlValue::ReadBool(TiXmlNode::GetText()); }

TiXmlNode* TiXmlNode::InsertEndChild(const TiXmlNode& addThis) {
  return WrapCopy(CXmlWrap::Lib(this)->InsertEndChild(*CXmlWrap::Lib(&addThis)));
}

// A null result does not settle who owns the node: one that has a parent, or that is this node or
// above it, is left untouched, while a document is deleted. On success the same wrapper is
// returned, not a copy.
TiXmlNode* TiXmlNode::LinkEndChild(TiXmlNode* addThis) {
  if (!addThis) return nullptr;
  ::TiXmlNode* self = CXmlWrap::Lib(this);
  ::TiXmlNode* node = CXmlWrap::Lib(addThis);
  if (node->Parent()) return nullptr;  // still owned by another tree
  if (!CanAdopt(self, node)) {
    // The library deletes a document given as child; so does the engine.
    if (node->Type() == ::TiXmlNode::TINYXML_DOCUMENT) {
      delete addThis;
      SetTopOnlyError(self);
    }
    return nullptr;
  }
  self->LinkEndChild(node);
  return addThis;
}

TiXmlNode* TiXmlNode::InsertBeforeChild(TiXmlNode* beforeThis, const TiXmlNode& addThis) {
  return WrapCopy(CXmlWrap::Lib(this)->InsertBeforeChild(CXmlWrap::Lib(beforeThis), *CXmlWrap::Lib(&addThis)));
}

TiXmlNode* TiXmlNode::InsertAfterChild(TiXmlNode* afterThis, const TiXmlNode& addThis) {
  return WrapCopy(CXmlWrap::Lib(this)->InsertAfterChild(CXmlWrap::Lib(afterThis), *CXmlWrap::Lib(&addThis)));
}

// All three library pointers are taken before any wrapper is released, because `withThis` may be a
// wrapper inside the old child. Both refusals also come before the release, so a refused call
// leaves the tree and its wrappers as they were.
TiXmlNode* TiXmlNode::ReplaceChild(TiXmlNode* replaceThis, const TiXmlNode& withThis) {
  ::TiXmlNode* self = CXmlWrap::Lib(this);
  ::TiXmlNode* old = CXmlWrap::Lib(replaceThis);
  ::TiXmlNode* with = CXmlWrap::Lib(&withThis);
  if (!old || old->Parent() != self) return nullptr;
  if (with->Type() == ::TiXmlNode::TINYXML_DOCUMENT) {
    SetTopOnlyError(self);
    return nullptr;
  }
  // The library copies `with` before it deletes the old child, so `with` may lie inside it;
  // only the wrappers go first.
  CXmlWrap::Release(old, true);
  return WrapCopy(self->ReplaceChild(old, *with));
}

bool TiXmlNode::RemoveChild(TiXmlNode* removeThis) {
  ::TiXmlNode* self = CXmlWrap::Lib(this);
  ::TiXmlNode* node = CXmlWrap::Lib(removeThis);
  if (!node || node->Parent() != self) return false;
  // Must come before the library call, which deletes the node that Release works from.
  CXmlWrap::Release(node, true);
  return self->RemoveChild(node);
}

void TiXmlNode::Clear() {
  ::TiXmlNode* self = CXmlWrap::Lib(this);
  // Releasing touches the wrappers only; the library children stay linked until Clear below, so
  // NextSibling can still be read from each child.
  for (::TiXmlNode* child = self->FirstChild(); child; child = child->NextSibling()) CXmlWrap::Release(child, true);
  self->Clear();
}

TiXmlNode* TiXmlNode::Clone() const { return WrapCopy(CXmlWrap::Lib(this)->Clone()); }

void TiXmlNode::Print(FILE* cfile, int depth) const {
  // Through the string printer, so a stream gets the very bytes a string or a file would.
  if (!cfile) return;
  // The string overload is virtual, so a derived class that overrides it also changes what is
  // written to the stream.
  std::string text;
  Print(text, depth);
  std::fwrite(text.data(), 1, text.size(), cfile);
}

void TiXmlNode::Print(std::string& out, int depth) const { CXmlPrinter::Append(out, *CXmlWrap::Lib(this), depth); }

}  // namespace zelxml
