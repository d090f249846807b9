/*
 * Keeps library objects and engine wrappers paired through two pointers: the library object's user
 * data names the wrapper, and the wrapper's m_lib names the library object. Wrap looks up or makes
 * a wrapper, Release takes wrappers off a whole subtree, and ForgetCopiedWrappers cleans a subtree
 * the library has just copied. Release must run while the library objects still exist, because it
 * finds the wrappers through them.
 */
#include "core/xml/XmlWrap.h"

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlComment.h"
#include "core/xml/XmlDeclaration.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlText.h"
#include "core/xml/XmlUnknown.h"

namespace zelxml {

namespace {

// The pointer was stored as a zelxml::TiXmlBase*, so it must be cast back to that type before any
// cast to a derived class.
zelxml::TiXmlBase* WrapperOf(::TiXmlBase* lib) { return static_cast<zelxml::TiXmlBase*>(lib->GetUserData()); }

// Visits `root` and everything below it, parents before children, without recursion (a tree is
// as deep as its text says).
template <class Visit>
void Walk(::TiXmlNode* root, Visit visit) {
  ::TiXmlNode* node = root;
  // Goes down to the first child, else to the next sibling, else climbs until a parent has one.
  // The climb stops at `root`, so siblings of `root` are not visited.
  while (node) {
    // Read the links before the visit: it may not change them, but keep the walk independent.
    ::TiXmlNode* child = node->FirstChild();
    visit(node);
    if (child) {
      node = child;
      continue;
    }
    while (node != root && !node->NextSibling()) node = node->Parent();
    node = node == root ? nullptr : node->NextSibling();
  }
}

}  // namespace

::TiXmlNode* CXmlWrap::Lib(const zelxml::TiXmlNode* node) {
  return node ? static_cast<::TiXmlNode*>(Lib(*node)) : nullptr;
}

::TiXmlElement* CXmlWrap::Lib(const zelxml::TiXmlElement* element) {
  return element ? static_cast<::TiXmlElement*>(Lib(*element)) : nullptr;
}

::TiXmlAttribute* CXmlWrap::Lib(const zelxml::TiXmlAttribute* attribute) {
  return attribute ? static_cast<::TiXmlAttribute*>(Lib(*attribute)) : nullptr;
}

zelxml::TiXmlNode* CXmlWrap::Wrap(::TiXmlNode* node) {
  if (!node) return nullptr;
  // Returning the wrapper already there keeps one wrapper for one node, so callers may compare
  // pointers.
  if (zelxml::TiXmlBase* wrapper = WrapperOf(node)) return static_cast<zelxml::TiXmlNode*>(wrapper);
  void* handle = Handle(node);
  switch (node->Type()) {
    case ::TiXmlNode::TINYXML_DOCUMENT: return new zelxml::TiXmlDocument(SXmlAdopt{}, handle);
    case ::TiXmlNode::TINYXML_ELEMENT: return new zelxml::TiXmlElement(SXmlAdopt{}, handle);
    case ::TiXmlNode::TINYXML_COMMENT: return new zelxml::TiXmlComment(SXmlAdopt{}, handle);
    case ::TiXmlNode::TINYXML_TEXT: return new zelxml::TiXmlText(SXmlAdopt{}, handle);
    case ::TiXmlNode::TINYXML_DECLARATION: return new zelxml::TiXmlDeclaration(SXmlAdopt{}, handle);
    default: return new zelxml::TiXmlUnknown(SXmlAdopt{}, handle);
  }
}

zelxml::TiXmlElement* CXmlWrap::Wrap(::TiXmlElement* element) {
  return static_cast<zelxml::TiXmlElement*>(Wrap(static_cast<::TiXmlNode*>(element)));
}

zelxml::TiXmlAttribute* CXmlWrap::Wrap(::TiXmlAttribute* attribute) {
  if (!attribute) return nullptr;
  if (zelxml::TiXmlBase* wrapper = WrapperOf(attribute)) return static_cast<zelxml::TiXmlAttribute*>(wrapper);
  return new zelxml::TiXmlAttribute(SXmlAdopt{}, Handle(attribute));
}

void CXmlWrap::Release(::TiXmlNode* node, bool withNode) {
  Walk(node, [&](::TiXmlNode* each) {
    // The attributes of `node` itself go too, even when its own wrapper stays.
    if (::TiXmlElement* element = each->ToElement()) ReleaseAttributes(element);
    if (each != node || withNode) ReleaseWrapper(each);
  });
}

void CXmlWrap::ReleaseAttributes(::TiXmlElement* element) {
  for (::TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
    ReleaseWrapper(attribute);
}

void CXmlWrap::ReleaseWrapper(::TiXmlBase* lib) {
  zelxml::TiXmlBase* wrapper = WrapperOf(lib);
  if (!wrapper) return;
  // Both links are cut before the delete, so the library object holds no pointer to freed memory.
  lib->SetUserData(nullptr);
  wrapper->m_lib = nullptr;  // its destructor leaves the library object to the library
  delete wrapper;
}

void CXmlWrap::ForgetCopiedWrappers(::TiXmlNode* copy) {
  // Otherwise two library nodes would name the same wrapper, and releasing one would leave the
  // other with a dangling pointer.
  if (copy) Walk(copy, [](::TiXmlNode* each) { each->SetUserData(nullptr); });
}

void CXmlWrap::Attach(zelxml::TiXmlBase* wrapper, ::TiXmlBase* lib) {
  // A null `lib` only detaches the wrapper.
  wrapper->m_lib = lib;
  if (lib) lib->SetUserData(wrapper);
}

}  // namespace zelxml
