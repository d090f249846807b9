// A node of an XML document: navigation, case-insensitive twins of every lookup by name, wide
// copies of the value, text getters, and the tree edits. Every node and attribute pointer handed
// out refers into the tree and is owned by it; it stays valid until that node is removed or its
// document is destroyed. A wide pointer (ValueUtf8, GetTextUtf8) points into the node's wide copy
// and stays valid until that copy is refreshed again, the value changes or the node goes.
#pragma once

#include <cstdint>
#include <string>

#include "core/xml/XmlBase.h"
#include "core/xml/XmlName.h"

namespace zelxml {

class TiXmlDocument;
class TiXmlElement;
class TiXmlComment;
class TiXmlUnknown;
class TiXmlText;
class TiXmlDeclaration;

class TiXmlNode : public TiXmlBase {
  friend class CXmlWrap;

 public:
  enum NodeType {
    TINYXML_DOCUMENT,
    TINYXML_ELEMENT,
    TINYXML_COMMENT,
    TINYXML_UNKNOWN,
    TINYXML_TEXT,
    TINYXML_DECLARATION,
    TINYXML_TYPECOUNT
  };

  // A node of a tree goes with the tree; deleting a node that is still in a tree removes it
  // from its parent first.
  ~TiXmlNode() override;

  // Tag name of an element, text of a text node, comment text, content of an unknown node,
  // file name of a document.
  const char* Value() const;
  const std::string& ValueStr() const;
  void SetValue(const char* value);
  void SetValue(const std::string& value);
  // Narrowed into at most 1999 bytes; an empty or null text leaves the value unchanged.
  void SetValue(const wchar_t* value);
  void SetValue(const std::wstring& value);
  // Refreshes the wide copy of the value.
  virtual void SetValueW() const;
  const wchar_t* ValueUtf8() const;
  const wchar_t* ValueUnicode() const { return ValueUtf8(); }

  int Type() const;
  bool NoChildren() const;
  const TiXmlNode* Parent() const;
  TiXmlNode* Parent() { return const_cast<TiXmlNode*>(static_cast<const TiXmlNode*>(this)->Parent()); }
  const TiXmlDocument* GetDocument() const;
  TiXmlDocument* GetDocument() {
    return const_cast<TiXmlDocument*>(static_cast<const TiXmlNode*>(this)->GetDocument());
  }

  // Lookups: null when nothing matches. The Upper forms ignore the case of ASCII letters.
  const TiXmlNode* FirstChild() const;
  const TiXmlNode* FirstChild(const CXmlName& name) const { return Find(FIRST_CHILD, name, false); }
  const TiXmlNode* FirstChildUpper(const CXmlName& name) const { return Find(FIRST_CHILD, name, true); }
  const TiXmlNode* LastChild() const;
  const TiXmlNode* LastChild(const CXmlName& name) const { return Find(LAST_CHILD, name, false); }
  const TiXmlNode* LastChildUpper(const CXmlName& name) const { return Find(LAST_CHILD, name, true); }
  const TiXmlNode* NextSibling() const;
  const TiXmlNode* NextSibling(const CXmlName& name) const { return Find(NEXT_SIBLING, name, false); }
  const TiXmlNode* NextSiblingUpper(const CXmlName& name) const { return Find(NEXT_SIBLING, name, true); }
  const TiXmlNode* PreviousSibling() const;
  const TiXmlNode* PreviousSibling(const CXmlName& name) const { return Find(PREVIOUS_SIBLING, name, false); }
  const TiXmlNode* PreviousSiblingUpper(const CXmlName& name) const {
    return Find(PREVIOUS_SIBLING, name, true);
  }
  const TiXmlElement* FirstChildElement() const;
  const TiXmlElement* FirstChildElement(const CXmlName& name) const;
  const TiXmlElement* FirstChildElementUpper(const CXmlName& name) const;
  const TiXmlElement* NextSiblingElement() const;
  const TiXmlElement* NextSiblingElement(const CXmlName& name) const;
  const TiXmlElement* NextSiblingElementUpper(const CXmlName& name) const;
  // previous null: the first child (of the name); else the next sibling (of the name) after it.
  const TiXmlNode* IterateChildren(const TiXmlNode* previous) const;
  const TiXmlNode* IterateChildren(const CXmlName& name, const TiXmlNode* previous) const;
  const TiXmlNode* IterateChildrenUpper(const CXmlName& name, const TiXmlNode* previous) const;
  const TiXmlElement* IterateChildrenElement(const TiXmlNode* previous) const;
  const TiXmlElement* IterateChildrenElement(const CXmlName& name, const TiXmlNode* previous) const;
  const TiXmlElement* IterateChildrenElementUpper(const CXmlName& name, const TiXmlNode* previous) const;

  TiXmlNode* FirstChild() { return Mutable(Self().FirstChild()); }
  TiXmlNode* FirstChild(const CXmlName& name) { return Mutable(Self().FirstChild(name)); }
  TiXmlNode* FirstChildUpper(const CXmlName& name) { return Mutable(Self().FirstChildUpper(name)); }
  TiXmlNode* LastChild() { return Mutable(Self().LastChild()); }
  TiXmlNode* LastChild(const CXmlName& name) { return Mutable(Self().LastChild(name)); }
  TiXmlNode* LastChildUpper(const CXmlName& name) { return Mutable(Self().LastChildUpper(name)); }
  TiXmlNode* NextSibling() { return Mutable(Self().NextSibling()); }
  TiXmlNode* NextSibling(const CXmlName& name) { return Mutable(Self().NextSibling(name)); }
  TiXmlNode* NextSiblingUpper(const CXmlName& name) { return Mutable(Self().NextSiblingUpper(name)); }
  TiXmlNode* PreviousSibling() { return Mutable(Self().PreviousSibling()); }
  TiXmlNode* PreviousSibling(const CXmlName& name) { return Mutable(Self().PreviousSibling(name)); }
  TiXmlNode* PreviousSiblingUpper(const CXmlName& name) { return Mutable(Self().PreviousSiblingUpper(name)); }
  TiXmlElement* FirstChildElement() { return Mutable(Self().FirstChildElement()); }
  TiXmlElement* FirstChildElement(const CXmlName& name) { return Mutable(Self().FirstChildElement(name)); }
  TiXmlElement* FirstChildElementUpper(const CXmlName& name) {
    return Mutable(Self().FirstChildElementUpper(name));
  }
  TiXmlElement* NextSiblingElement() { return Mutable(Self().NextSiblingElement()); }
  TiXmlElement* NextSiblingElement(const CXmlName& name) { return Mutable(Self().NextSiblingElement(name)); }
  TiXmlElement* NextSiblingElementUpper(const CXmlName& name) {
    return Mutable(Self().NextSiblingElementUpper(name));
  }
  TiXmlNode* IterateChildren(const TiXmlNode* previous) { return Mutable(Self().IterateChildren(previous)); }
  TiXmlNode* IterateChildren(const CXmlName& name, const TiXmlNode* previous) {
    return Mutable(Self().IterateChildren(name, previous));
  }
  TiXmlNode* IterateChildrenUpper(const CXmlName& name, const TiXmlNode* previous) {
    return Mutable(Self().IterateChildrenUpper(name, previous));
  }
  TiXmlElement* IterateChildrenElement(const TiXmlNode* previous) {
    return Mutable(Self().IterateChildrenElement(previous));
  }
  TiXmlElement* IterateChildrenElement(const CXmlName& name, const TiXmlNode* previous) {
    return Mutable(Self().IterateChildrenElement(name, previous));
  }
  TiXmlElement* IterateChildrenElementUpper(const CXmlName& name, const TiXmlNode* previous) {
    return Mutable(Self().IterateChildrenElementUpper(name, previous));
  }

  // Texts: the first child that is a text node. GetText gives "" (never null) when there is none.
  const char* GetText() const;
  const wchar_t* GetTextUtf8() const;
  const wchar_t* GetTextUnicode() const { return GetTextUtf8(); }
  int GetTextInt() const;
  uint32_t GetTextDword() const;
  float GetTextFloat() const;
  double GetTextDouble() const;
  bool GetTextBool() const;

  // Tree edits, as the parser has them. The Insert forms add a copy and return it (null on
  // refusal: a document as child, a reference node that is not a child of this one).
  // LinkEndChild takes ownership of a node made with new that has no parent.
  TiXmlNode* InsertEndChild(const TiXmlNode& addThis);
  TiXmlNode* LinkEndChild(TiXmlNode* addThis);
  TiXmlNode* InsertBeforeChild(TiXmlNode* beforeThis, const TiXmlNode& addThis);
  TiXmlNode* InsertAfterChild(TiXmlNode* afterThis, const TiXmlNode& addThis);
  TiXmlNode* ReplaceChild(TiXmlNode* replaceThis, const TiXmlNode& withThis);
  // Removes and deletes a child; false when it is not a child of this node.
  bool RemoveChild(TiXmlNode* removeThis);
  // Removes and deletes all children (elements: and all attributes).
  virtual void Clear();
  // A deep copy without a parent; the caller owns it.
  virtual TiXmlNode* Clone() const;

  virtual const TiXmlDocument* ToDocument() const { return nullptr; }
  virtual const TiXmlElement* ToElement() const { return nullptr; }
  virtual const TiXmlComment* ToComment() const { return nullptr; }
  virtual const TiXmlUnknown* ToUnknown() const { return nullptr; }
  virtual const TiXmlText* ToText() const { return nullptr; }
  virtual const TiXmlDeclaration* ToDeclaration() const { return nullptr; }
  virtual TiXmlDocument* ToDocument() { return nullptr; }
  virtual TiXmlElement* ToElement() { return nullptr; }
  virtual TiXmlComment* ToComment() { return nullptr; }
  virtual TiXmlUnknown* ToUnknown() { return nullptr; }
  virtual TiXmlText* ToText() { return nullptr; }
  virtual TiXmlDeclaration* ToDeclaration() { return nullptr; }

  using TiXmlBase::Print;
  void Print(FILE* cfile, int depth) const override;
  void Print(std::string& out, int depth) const override;

 protected:
  // Wraps a library node (`lib`), which the tree or this wrapper owns.
  explicit TiXmlNode(void* lib);

  mutable std::wstring m_wideValue;

 private:
  enum EFind { FIRST_CHILD, LAST_CHILD, NEXT_SIBLING, PREVIOUS_SIBLING };
  const TiXmlNode* Find(EFind where, const CXmlName& name, bool ignoreCase) const;
  const TiXmlElement* FindElement(EFind where, const CXmlName& name, bool ignoreCase) const;
  const TiXmlNode* FirstTextChild() const;
  const TiXmlNode& Self() const { return *this; }
  template <class T>
  static T* Mutable(const T* node) { return const_cast<T*>(node); }
};

}  // namespace zelxml
