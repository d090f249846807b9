/*
 * Holds the settings that modifiers share: loading overwrites just those the XML gives, and
 * cloning copies them into another modifier. A derived class calls in here before it handles its
 * own fields.
 */
#include "particles/Modifier.h"

#include <algorithm>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/Particle.h"

namespace ParticleEngine {

namespace {

const zelxml::TiXmlAttribute* ValueOf(const zelxml::TiXmlElement* element, const char* child) {
  const zelxml::TiXmlElement* setting = element ? element->FirstChildElementUpper(child) : nullptr;
  return setting ? setting->FindAttributeUpper("Value") : nullptr;
}

}  // namespace

CModifier::CModifier(ModifierTypes type) : m_type(type) {
  if (type == MODIFIER_LINEAR_GRAVITY) m_name = L"LinearGravityModifier";
}

void CModifier::LoadContent(zelxml::TiXmlElement* element) {
  if (const zelxml::TiXmlAttribute* a = ValueOf(element, "ModifierName")) {
    const wchar_t* text = a->ValueUtf8();
    // A null text becomes an empty name, because a wide string must not be built from a null
    // pointer.
    m_name = text ? text : L"";
  }
  if (const zelxml::TiXmlAttribute* a = ValueOf(element, "Enabled")) m_enabled = a->BoolValue();
  if (const zelxml::TiXmlAttribute* a = ValueOf(element, "StartTime")) m_startTime = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = ValueOf(element, "EndTime")) m_endTime = a->FloatValue();
}

void CModifier::CloneBaseSettings(CModifier* target) {
  if (!target) return;
  target->m_name = m_name;
  target->m_enabled = m_enabled;
  // The type number is copied too, so the target should be of the same class, as it is when a
  // Clone calls this.
  target->m_type = m_type;
  target->m_startTime = m_startTime;
  target->m_endTime = m_endTime;
}

void CModifier::UpdateTextureCadr(int) {}

}  // namespace ParticleEngine
