/*
 * Turns the modifier name from an effect file into its number by searching a table whose index is
 * the enum value. The table and ModifierTypes must therefore keep the same order, and a number
 * without a name holds its place with a null entry.
 */
#include "particles/ParticleTypes.h"

namespace ParticleEngine {

namespace {

// In number order; null where a number has no name.
const wchar_t* const kModifierNames[] = {
    L"ColorModifierType",
    L"ColorMergeModifierType",
    L"ColorInterpolatorModifierType",
    nullptr,
    L"ColorSplineModifierType",
    L"OpacityModifierType",
    L"OpacityInterpolatorModifierType",
    L"OpacityOscillatorModifierType",
    L"OpacitySplineModifierType",
    L"ScaleModifierType",
    L"ScaleInterpolatorModifierType",
    L"ScaleOscillatorModifierType",
    L"ScaleMergeModifierType",
    L"ScaleFullSplineModifierType",
    L"ScaleSeparateSplineModifierType",
    L"RotationModifierType",
    L"RotationRateModifierType",
    L"TrajectoryRotationModifierType",
    L"DampingModifierType",
    L"LinearGravityModifierType",
    L"RadialForceModifierType",
    L"RadialGravityModifierType",
    L"RectangleForceModifierType",
    L"SingleForceModifierType",
    L"SpeedClampModifierType",
    L"RectangleConstraintModifierType",
    L"CadrAnimModifierType",
};

}  // namespace

ModifierTypes ModifierTypeOf(const wchar_t* name) {
  if (!name) return MODIFIER_NONE;
  const std::wstring text = name;
  for (int i = 0; i < static_cast<int>(sizeof(kModifierNames) / sizeof(kModifierNames[0])); ++i) {
    // The null entry is tested first because a wstring must not be compared with a null pointer.
    // "ScaleModifierType" matches at index 9 and so returns MODIFIER_SCALE.
    if (kModifierNames[i] && text == kModifierNames[i]) return static_cast<ModifierTypes>(i);
  }
  return MODIFIER_NONE;
}

}  // namespace ParticleEngine
