// The maker of the modifier classes by their type numbers, as the effect loader and the tools
// that copy effects make them.
#pragma once

#include "particles/ParticleTypes.h"

namespace ParticleEngine {

class CModifier;

// A new modifier of the class of the number, with its defaults; null for the numbers that name
// no class (3, 25, 27) and for any number out of the table.
CModifier* NewModifier(ModifierTypes type);

}  // namespace ParticleEngine
