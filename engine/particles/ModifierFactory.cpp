/*
 * Turns a type number into a new modifier object through one switch. The object starts with its
 * class's defaults, which LoadContent can then overwrite from XML; to copy a modifier together
 * with its settings, use its Clone instead. A new modifier class needs a case here before it can
 * be made by number.
 */
#include "particles/ModifierFactory.h"

#include <new>

#include "particles/CadrAnimModifier.h"
#include "particles/ColorInterpolatorModifier.h"
#include "particles/ColorMergeModifier.h"
#include "particles/ColorModifier.h"
#include "particles/ColorSplineModifier.h"
#include "particles/DampingModifier.h"
#include "particles/LinearGravityModifier.h"
#include "particles/OpacityInterpolatorModifier.h"
#include "particles/OpacityModifier.h"
#include "particles/OpacityOscillatorModifier.h"
#include "particles/OpacitySplineModifier.h"
#include "particles/RadialForceModifier.h"
#include "particles/RadialGravityModifier.h"
#include "particles/RectangleForceModifier.h"
#include "particles/RotationModifier.h"
#include "particles/RotationRateModifier.h"
#include "particles/ScaleFullSplineModifier.h"
#include "particles/ScaleInterpolatorModifier.h"
#include "particles/ScaleMergeModifier.h"
#include "particles/ScaleModifier.h"
#include "particles/ScaleOscillatorModifier.h"
#include "particles/ScaleSeparateSplineModifier.h"
#include "particles/SingleForceModifier.h"
#include "particles/SpeedClampModifier.h"
#include "particles/TrajectoryRotationModifier.h"

namespace ParticleEngine {

// The caller owns the result and may pass it to ModifierCollection::Add, which takes ownership and
// ignores null. Null can mean either an unknown number or no memory for the object.
CModifier* NewModifier(ModifierTypes type) {
  switch (type) {
    case MODIFIER_COLOR:
      // With std::nothrow a failed allocation of the object gives null instead of an exception.
      // This covers the object's own memory only: a constructor that allocates, such as one
      // filling a vector, can still throw.
      return new (std::nothrow) CColorModifier();
    case MODIFIER_COLOR_MERGE:
      return new (std::nothrow) CColorMergeModifier();
    case MODIFIER_COLOR_INTERPOLATOR:
      return new (std::nothrow) CColorInterpolatorModifier();
    // Before loading, its three curves have one point each, so it sets a constant colour of 0.2,
    // 0.4, 0.6.
    case MODIFIER_COLOR_SPLINE:
      return new (std::nothrow) CColorSplineModifier();
    case MODIFIER_OPACITY:
      return new (std::nothrow) COpacityModifier();
    case MODIFIER_OPACITY_INTERPOLATOR:
      return new (std::nothrow) COpacityInterpolatorModifier();
    case MODIFIER_OPACITY_OSCILLATOR:
      return new (std::nothrow) COpacityOscillatorModifier();
    case MODIFIER_OPACITY_SPLINE:
      return new (std::nothrow) COpacitySplineModifier();
    case MODIFIER_SCALE:
      return new (std::nothrow) CScaleModifier();
    case MODIFIER_SCALE_INTERPOLATOR:
      return new (std::nothrow) CScaleInterpolatorModifier();
    case MODIFIER_SCALE_OSCILLATOR:
      return new (std::nothrow) CScaleOscillatorModifier();
    case MODIFIER_SCALE_MERGE:
      return new (std::nothrow) CScaleMergeModifier();
    case MODIFIER_SCALE_FULL_SPLINE:
      return new (std::nothrow) CScaleFullSplineModifier();
    case MODIFIER_SCALE_SEPARATE_SPLINE:
      return new (std::nothrow) CScaleSeparateSplineModifier();
    case MODIFIER_ROTATION:
      return new (std::nothrow) CRotationModifier();
    case MODIFIER_ROTATION_RATE:
      return new (std::nothrow) CRotationRateModifier();
    case MODIFIER_TRAJECTORY_ROTATION:
      return new (std::nothrow) CTrajectoryRotationModifier();
    case MODIFIER_DAMPING:
      return new (std::nothrow) CDampingModifier();
    // Usable without loading: it is enabled, covers the particle's whole life, and takes 10 off
    // the Z speed per unit of time.
    case MODIFIER_LINEAR_GRAVITY:
      return new (std::nothrow) CLinearGravityModifier();
    case MODIFIER_RADIAL_FORCE:
      return new (std::nothrow) CRadialForceModifier();
    case MODIFIER_RADIAL_GRAVITY:
      return new (std::nothrow) CRadialGravityModifier();
    case MODIFIER_RECTANGLE_FORCE:
      return new (std::nothrow) CRectangleForceModifier();
    case MODIFIER_SINGLE_FORCE:
      return new (std::nothrow) CSingleForceModifier();
    case MODIFIER_SPEED_CLAMP:
      return new (std::nothrow) CSpeedClampModifier();
    case MODIFIER_CADR_ANIM:
      return new (std::nothrow) CCadrAnimModifier();
    // Numbers without a class end here, so callers must check for null before they use the result.
    default:
      return nullptr;
  }
}

}  // namespace ParticleEngine
