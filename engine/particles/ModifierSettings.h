// The readers of a modifier class's own settings: child elements of its "Modifier" element,
// single values in the attribute "Value", colours in "Red", "Green", "Blue", vectors in "X",
// "Y", "Z". Each changes its target only when the element (and the attribute) is there.
#pragma once

#include <cstdint>

#include "core/Vec3.h"
#include "particles/ParticleValues.h"

namespace zelxml {
class TiXmlElement;
}

namespace ParticleEngine {

void ReadValue(const zelxml::TiXmlElement* element, const char* child, float& out);
// Clamped to 0..1.
void ReadUnitValue(const zelxml::TiXmlElement* element, const char* child, float& out);
void ReadBoolValue(const zelxml::TiXmlElement* element, const char* child, bool& out);
void ReadIntValue(const zelxml::TiXmlElement* element, const char* child, int32_t& out);
// Not clamped.
void ReadColor(const zelxml::TiXmlElement* element, const char* child, CColorFloat3& out);
void ReadVector(const zelxml::TiXmlElement* element, const char* child, zelmath::Vec3<float>& out);

}  // namespace ParticleEngine
