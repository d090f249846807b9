// An element: tag name, attributes (in document order) and children. Attribute lookups take a
// name in any of the four forms; the Upper twins ignore the case of ASCII letters. Narrow reads
// return the narrow value, wide reads the attribute's refreshed wide copy; both are owned by the
// attribute. Typed reads store 0, 0.0 or false when the attribute is absent, except the
// parser's own narrow int and double forms, which leave the output untouched.
#pragma once

#include <cstdint>
#include <string>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlAttributeSet.h"
#include "core/xml/XmlNode.h"

namespace zelxml {


class TiXmlElement : public TiXmlNode {
  friend class CXmlWrap;

 public:
  explicit TiXmlElement(const char* name);
  explicit TiXmlElement(const std::string& name);
  // The tag name narrowed into at most 1999 bytes.
  explicit TiXmlElement(const wchar_t* name);
  explicit TiXmlElement(const std::wstring& name);
  TiXmlElement(const TiXmlElement& copy);
  TiXmlElement& operator=(const TiXmlElement& copy);
  ~TiXmlElement() override;

  const TiXmlAttributeSet& Attributes() const { return m_attributes; }
  const TiXmlAttribute* FirstAttribute() const { return m_attributes.First(); }
  TiXmlAttribute* FirstAttribute() { return m_attributes.First(); }
  const TiXmlAttribute* LastAttribute() const { return m_attributes.Last(); }
  TiXmlAttribute* LastAttribute() { return m_attributes.Last(); }
  const TiXmlAttribute* FindAttribute(const CXmlName& name) const { return m_attributes.Find(name); }
  TiXmlAttribute* FindAttribute(const CXmlName& name) { return m_attributes.Find(name); }
  const TiXmlAttribute* FindAttributeUpper(const CXmlName& name) const { return m_attributes.FindUpper(name); }
  TiXmlAttribute* FindAttributeUpper(const CXmlName& name) { return m_attributes.FindUpper(name); }
  // previous null: the first attribute; else the one after it; null after the last.
  const TiXmlAttribute* IterateAttribute(const TiXmlAttribute* previous) const;
  TiXmlAttribute* IterateAttribute(const TiXmlAttribute* previous) {
    return const_cast<TiXmlAttribute*>(static_cast<const TiXmlElement*>(this)->IterateAttribute(previous));
  }

  // Values by name; null when absent.
  const char* Attribute(const char* name) const;
  const char* Attribute(const char* name, int* value) const;     // the parser's: QueryIntValue
  const char* Attribute(const char* name, double* value) const;  // the parser's: QueryDoubleValue
  const char* Attribute(const char* name, uint32_t* value) const;
  const char* Attribute(const char* name, float* value) const;
  const char* Attribute(const char* name, bool* value) const;
  const char* Attribute(const std::string& name) const { return Attribute(name.c_str()); }
  const char* Attribute(const std::string& name, int* value) const { return Attribute(name.c_str(), value); }
  const char* Attribute(const std::string& name, double* value) const { return Attribute(name.c_str(), value); }
  const char* Attribute(const std::string& name, uint32_t* value) const { return Attribute(name.c_str(), value); }
  const char* Attribute(const std::string& name, float* value) const { return Attribute(name.c_str(), value); }
  const char* Attribute(const std::string& name, bool* value) const { return Attribute(name.c_str(), value); }
  const wchar_t* Attribute(const wchar_t* name) const;
  const wchar_t* Attribute(const wchar_t* name, int* value) const;
  const wchar_t* Attribute(const wchar_t* name, double* value) const;
  const wchar_t* Attribute(const wchar_t* name, uint32_t* value) const;
  const wchar_t* Attribute(const wchar_t* name, float* value) const;
  const wchar_t* Attribute(const wchar_t* name, bool* value) const;
  const wchar_t* Attribute(const std::wstring& name) const { return Attribute(name.c_str()); }
  const wchar_t* Attribute(const std::wstring& name, int* value) const { return Attribute(name.c_str(), value); }
  const wchar_t* Attribute(const std::wstring& name, double* value) const { return Attribute(name.c_str(), value); }
  const wchar_t* Attribute(const std::wstring& name, uint32_t* value) const { return Attribute(name.c_str(), value); }
  const wchar_t* Attribute(const std::wstring& name, float* value) const { return Attribute(name.c_str(), value); }
  const wchar_t* Attribute(const std::wstring& name, bool* value) const { return Attribute(name.c_str(), value); }

  const char* AttributeUpper(const char* name) const;
  const char* AttributeUpper(const char* name, int* value) const;
  const char* AttributeUpper(const char* name, double* value) const;
  const char* AttributeUpper(const char* name, uint32_t* value) const;
  const char* AttributeUpper(const char* name, float* value) const;
  const char* AttributeUpper(const char* name, bool* value) const;
  const char* AttributeUpper(const std::string& name) const { return AttributeUpper(name.c_str()); }
  const char* AttributeUpper(const std::string& name, int* value) const { return AttributeUpper(name.c_str(), value); }
  const char* AttributeUpper(const std::string& name, double* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const char* AttributeUpper(const std::string& name, uint32_t* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const char* AttributeUpper(const std::string& name, float* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const char* AttributeUpper(const std::string& name, bool* value) const { return AttributeUpper(name.c_str(), value); }
  const wchar_t* AttributeUpper(const wchar_t* name) const;
  const wchar_t* AttributeUpper(const wchar_t* name, int* value) const;
  const wchar_t* AttributeUpper(const wchar_t* name, double* value) const;
  const wchar_t* AttributeUpper(const wchar_t* name, uint32_t* value) const;
  const wchar_t* AttributeUpper(const wchar_t* name, float* value) const;
  const wchar_t* AttributeUpper(const wchar_t* name, bool* value) const;
  const wchar_t* AttributeUpper(const std::wstring& name) const { return AttributeUpper(name.c_str()); }
  const wchar_t* AttributeUpper(const std::wstring& name, int* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const wchar_t* AttributeUpper(const std::wstring& name, double* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const wchar_t* AttributeUpper(const std::wstring& name, uint32_t* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const wchar_t* AttributeUpper(const std::wstring& name, float* value) const {
    return AttributeUpper(name.c_str(), value);
  }
  const wchar_t* AttributeUpper(const std::wstring& name, bool* value) const {
    return AttributeUpper(name.c_str(), value);
  }

  // TIXML_NO_ATTRIBUTE when absent, else the attribute's Query...Value result.
  int QueryIntAttribute(const CXmlName& name, int* value) const;
  int QueryDoubleAttribute(const CXmlName& name, double* value) const;
  int QueryFloatAttribute(const CXmlName& name, float* value) const;
  int QueryDwordAttribute(const CXmlName& name, uint32_t* value) const;
  int QueryBoolAttribute(const CXmlName& name, bool* value) const;
  int QueryIntAttributeUpper(const CXmlName& name, int* value) const;
  int QueryDoubleAttributeUpper(const CXmlName& name, double* value) const;
  int QueryFloatAttributeUpper(const CXmlName& name, float* value) const;
  int QueryDwordAttributeUpper(const CXmlName& name, uint32_t* value) const;
  int QueryBoolAttributeUpper(const CXmlName& name, bool* value) const;

  // Sets the attribute of that exact name, appending it when absent. A wide name is cut to 98
  // bytes. A wide value goes through the attribute's wide SetValue when the attribute exists
  // (an empty one changes nothing) and is kept up to 1999 bytes when it is created. An empty
  // name is refused (it could not be written back as XML).
  void SetAttribute(const CXmlName& name, const char* value);
  void SetAttribute(const CXmlName& name, const std::string& value) { SetAttribute(name, value.c_str()); }
  void SetAttribute(const CXmlName& name, const wchar_t* value);
  void SetAttribute(const CXmlName& name, const std::wstring& value) { SetAttribute(name, value.c_str()); }
  void SetAttribute(const CXmlName& name, int value);       // "%i"
  void SetAttribute(const CXmlName& name, bool value);      // 0 or 1
  void SetAttribute(const CXmlName& name, uint32_t value);  // "0x%x"
  void SetAttribute(const CXmlName& name, float value);     // "%f"
  void SetAttribute(const CXmlName& name, double value);    // "%f"
  void SetDoubleAttribute(const CXmlName& name, double value) { SetAttribute(name, value); }

  // Removes and deletes the first matching attribute; nothing when absent.
  void RemoveAttribute(const CXmlName& name);
  void RemoveAttributeUpper(const CXmlName& name);

  // The parser's: the text of the first child when that child is a text node, else null.
  const char* GetText() const;

  void Clear() override;

  const TiXmlElement* ToElement() const override { return this; }
  TiXmlElement* ToElement() override { return this; }

 private:
  TiXmlElement(const SXmlAdopt&, void* lib);
  const TiXmlAttribute* Lookup(const char* name, bool ignoreCase) const;
  const TiXmlAttribute* Lookup(const wchar_t* name, bool ignoreCase) const;
  void Remove(const TiXmlAttribute* attribute);

  TiXmlAttributeSet m_attributes{*this};
};

}  // namespace zelxml
