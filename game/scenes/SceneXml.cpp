/*
 * Reads scene attributes as text, numbers or flags; the typed readers go through Attr and turn a
 * missing element or attribute into their fallback, an empty text or false.
 */
#include "scenes/SceneXml.h"

#include <cwchar>
#include <cwctype>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlAttributeSet.h"
#include "core/xml/XmlElement.h"

namespace scenexml {

const wchar_t* Attr(const zelxml::TiXmlElement* element, const char* name) {
  if (!element) return nullptr;
  const zelxml::TiXmlAttribute* attribute = element->FindAttributeUpper(name);
  return attribute ? attribute->ValueUtf8() : nullptr;
}

std::wstring Text(const zelxml::TiXmlElement* element, const char* name) {
  const wchar_t* value = Attr(element, name);
  return value ? value : L"";
}

float Float(const zelxml::TiXmlElement* element, const char* name, float fallback) {
  const wchar_t* value = Attr(element, name);
  if (!value) return fallback;
  wchar_t* end = nullptr;
  const double number = std::wcstod(value, &end);
  // An end still at the start means no number was found. Trailing text is ignored, so "2.5m" reads
  // as 2.5.
  return end == value ? fallback : static_cast<float>(number);
}

int Int(const zelxml::TiXmlElement* element, const char* name, int fallback) {
  const wchar_t* value = Attr(element, name);
  if (!value) return fallback;
  wchar_t* end = nullptr;
  // wcstoll itself stops at the limits of long long, so even a longer number reaches the clamp
  // below with the right sign.
  long long number = std::wcstoll(value, &end, 10);
  if (end == value) return fallback;
  // Out-of-range numbers stop at the ends of the int range.
  if (number > 2147483647LL) number = 2147483647LL;
  if (number < -2147483647LL - 1) number = -2147483647LL - 1;
  return static_cast<int>(number);
}

bool Bool(const zelxml::TiXmlElement* element, const char* name) {
  const wchar_t* value = Attr(element, name);
  if (!value) return false;
  std::wstring lower = value;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  if (lower == L"true") return true;
  // wcstol gives 0 for text without a number, so "yes" is false and "2" is true.
  return std::wcstol(value, nullptr, 10) != 0;
}

}  // namespace scenexml
