// The numbered kinds of the effect-folder particle engine: emitter types, particle types and
// the modifier types with the names that effect files give them.
#pragma once

#include <string>

namespace ParticleEngine {

enum EmitterTypes : int { EMITTER_BASIC = 0, EMITTER_LINE = 1, EMITTER_SPLINE = 2 };

enum ParticleTypes : int { PARTICLE_MODEL = 0, PARTICLE_TEXTURE = 1 };

// The numbers of the "ModifierType" names; 3, 25 and 27 make no modifier.
enum ModifierTypes : int {
  MODIFIER_COLOR = 0,
  MODIFIER_COLOR_MERGE = 1,
  MODIFIER_COLOR_INTERPOLATOR = 2,
  MODIFIER_UNNAMED = 3,
  MODIFIER_COLOR_SPLINE = 4,
  MODIFIER_OPACITY = 5,
  MODIFIER_OPACITY_INTERPOLATOR = 6,
  MODIFIER_OPACITY_OSCILLATOR = 7,
  MODIFIER_OPACITY_SPLINE = 8,
  MODIFIER_SCALE = 9,
  MODIFIER_SCALE_INTERPOLATOR = 10,
  MODIFIER_SCALE_OSCILLATOR = 11,
  MODIFIER_SCALE_MERGE = 12,
  MODIFIER_SCALE_FULL_SPLINE = 13,
  MODIFIER_SCALE_SEPARATE_SPLINE = 14,
  MODIFIER_ROTATION = 15,
  MODIFIER_ROTATION_RATE = 16,
  MODIFIER_TRAJECTORY_ROTATION = 17,
  MODIFIER_DAMPING = 18,
  MODIFIER_LINEAR_GRAVITY = 19,
  MODIFIER_RADIAL_FORCE = 20,
  MODIFIER_RADIAL_GRAVITY = 21,
  MODIFIER_RECTANGLE_FORCE = 22,
  MODIFIER_SINGLE_FORCE = 23,
  MODIFIER_SPEED_CLAMP = 24,
  MODIFIER_RECTANGLE_CONSTRAINT = 25,
  MODIFIER_CADR_ANIM = 26,
  MODIFIER_NONE = 27,
};

// The number of a "ModifierType" value, compared exactly; MODIFIER_NONE for any other text
// and for no value.
ModifierTypes ModifierTypeOf(const wchar_t* name);

}  // namespace ParticleEngine
