/*
 * Reads single settings from child elements of a modifier's or emitter's XML. Each reader writes
 * its output only when the attribute is found, so the caller puts the default in the variable
 * first and a missing setting leaves it there.
 */
#include "particles/ModifierSettings.h"

#include <algorithm>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"

namespace ParticleEngine {

namespace {

// A null element, a missing child and a missing attribute all give null, so the readers need just
// one check.
const zelxml::TiXmlAttribute* AttributeOf(const zelxml::TiXmlElement* element, const char* child, const char* name) {
  const zelxml::TiXmlElement* setting = element ? element->FirstChildElementUpper(child) : nullptr;
  return setting ? setting->FindAttributeUpper(name) : nullptr;
}

void ReadFloat(const zelxml::TiXmlElement* element, const char* child, const char* name, float& out) {
  if (const zelxml::TiXmlAttribute* a = AttributeOf(element, child, name)) out = a->FloatValue();
}

}  // namespace

void ReadValue(const zelxml::TiXmlElement* element, const char* child, float& out) {
  ReadFloat(element, child, "Value", out);
}

void ReadUnitValue(const zelxml::TiXmlElement* element, const char* child, float& out) {
  // The clamp applies to the value read, so 1.5 becomes 1; a default already in out is not
  // clamped.
  if (const zelxml::TiXmlAttribute* a = AttributeOf(element, child, "Value"))
    out = std::min(std::max(a->FloatValue(), 0.0f), 1.0f);
}

void ReadBoolValue(const zelxml::TiXmlElement* element, const char* child, bool& out) {
  if (const zelxml::TiXmlAttribute* a = AttributeOf(element, child, "Value")) out = a->BoolValue();
}

void ReadIntValue(const zelxml::TiXmlElement* element, const char* child, int32_t& out) {
  if (const zelxml::TiXmlAttribute* a = AttributeOf(element, child, "Value")) out = a->IntValue();
}

void ReadColor(const zelxml::TiXmlElement* element, const char* child, CColorFloat3& out) {
  // Each channel is read on its own and is not clamped; a child with only "Green" leaves red and
  // blue as they were.
  ReadFloat(element, child, "Red", out.red);
  ReadFloat(element, child, "Green", out.green);
  ReadFloat(element, child, "Blue", out.blue);
}

void ReadVector(const zelxml::TiXmlElement* element, const char* child, zelmath::Vec3<float>& out) {
  // Components are independent here as well: a default of (0, 0, -10) and a child with only X of 3
  // give (3, 0, -10).
  ReadFloat(element, child, "X", out.x);
  ReadFloat(element, child, "Y", out.y);
  ReadFloat(element, child, "Z", out.z);
}

}  // namespace ParticleEngine
