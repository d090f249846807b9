// The bridge between the engine's XML classes and TinyXML's: which library object a wrapper
// stands for, the wrapper of a library object (made on first use and hung on the object's
// user-data pointer), and the release of wrappers before the library deletes their objects.
// Internal to the XML layer: the only header that includes the library's.
#pragma once

#include <tinyxml.h>

#include "core/xml/XmlBase.h"

namespace zelxml {

class TiXmlNode;
class TiXmlElement;
class TiXmlAttribute;

class CXmlWrap {
 public:
  static ::TiXmlBase* Lib(const zelxml::TiXmlBase& object) {
    return static_cast<::TiXmlBase*>(object.m_lib);
  }
  static ::TiXmlNode* Lib(const zelxml::TiXmlNode* node);
  static ::TiXmlElement* Lib(const zelxml::TiXmlElement* element);
  static ::TiXmlAttribute* Lib(const zelxml::TiXmlAttribute* attribute);
  static void* Handle(::TiXmlBase* object) { return object; }

  // The wrapper of `node` (null for null), made now when it has none.
  static zelxml::TiXmlNode* Wrap(::TiXmlNode* node);
  static zelxml::TiXmlElement* Wrap(::TiXmlElement* element);
  static zelxml::TiXmlAttribute* Wrap(::TiXmlAttribute* attribute);

  // Deletes the wrappers of everything below `node` and of its attributes, and the wrapper of
  // `node` itself when `withNode`; their library objects stay.
  static void Release(::TiXmlNode* node, bool withNode);
  // Deletes the wrappers of the attributes of `element`.
  static void ReleaseAttributes(::TiXmlElement* element);
  // Deletes the wrapper of one library object, if it has one.
  static void ReleaseWrapper(::TiXmlBase* object);
  // Clears the user-data pointers that the library's copies take over from their originals.
  static void ForgetCopiedWrappers(::TiXmlNode* copy);
  // Makes `self` (wrapped by `wrapper`) a copy of `from`, as the library's assignment does.
  template <class Lib>
  static void Assign(zelxml::TiXmlBase* wrapper, Lib* self, const Lib& from) {
    Release(self, false);
    *self = from;
    ForgetCopiedWrappers(self);
    Attach(wrapper, self);
  }
  // Makes `wrapper` the one of `lib`.
  static void Attach(zelxml::TiXmlBase* wrapper, ::TiXmlBase* lib);
};

}  // namespace zelxml
