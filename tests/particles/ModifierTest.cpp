// The modifier classes on single particles with a manual clock: the type table and clones, the
// shared window arithmetic, and one table of cases a family (colour, opacity, scale, rotation
// and frames, forces) with their edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/Modifier.h"
#include "particles/ModifierFactory.h"
#include "particles/ModifierMath.h"
#include "particles/Particle.h"
#include "particles/ParticleEffect.h"
#include "particles/RectangleForceModifier.h"

namespace {

using namespace ParticleEngine;
typedef zelmath::Vec3<float> Vec3;

// Single precision like the particle fields it is compared with, so the expected angles and
// periods carry the same rounding.
const float kPi = 3.14159265f;

// A modifier as the effect loader makes it from a "Modifier" element of the type and settings.
std::unique_ptr<CModifier> Make(const std::string& type, const std::string& settings = "") {
  // The document and the effect both end with this function while the tests go on using the
  // modifier, so a modifier must keep its own settings and hold no pointer into either.
  zelxml::TiXmlDocument doc;
  // The type and the settings go into the text as they are, with no escaping, so the settings must
  // be well-formed XML elements.
  const std::string text = "<Modifier ModifierType=\"" + type + "\">" + settings + "</Modifier>";
  doc.Parse(text.c_str());
  CParticleEffect effect(1);
  // The caller owns the result. It is null for a type that makes no modifier, so a test checks the
  // pointer first when null is a possible answer.
  return std::unique_ptr<CModifier>(effect.LoadModifier(doc.RootElement()));
}

// A particle of the given age and life, released white, at rest, with opacity 1, overlay 0.7
// and scale 1.
CParticleTexture Particle(float age, float life) {
  // Colour, speed, scale, position and rotation are not set here and come from the defaults of
  // CParticleTexture. Cases that expect "unchanged", such as a scale of (1, 1, 1), rest on those
  // defaults.
  CParticleTexture p;
  p.age = age;
  p.life = life;
  p.opacity = 1.0f;
  // A value other than 0 or 1 tells an overlay left alone (0.7) from one overwritten, and shows
  // that a factor is multiplied in: half of it reads 0.35.
  p.overlayOpacity = 0.7f;
  p.alive = true;
  return p;
}

// One setting as the loader reads it. The results are joined with + to make a list of settings.
std::string Value(const char* name, const std::string& value) {
  return std::string("<") + name + " Value=\"" + value + "\"/>";
}

// One list of curve points, X being the place in the window from 0 to 1 and Y the value there.
// std::to_string writes six decimals, so 0.1f becomes 0.100000. No points at all gives an empty
// Spline element, which is a case of its own in the families below.
std::string Spline(const std::vector<std::pair<float, float>>& points) {
  std::string text = "<Spline>";
  for (const auto& p : points) text += "<Point X=\"" + std::to_string(p.first) + "\" Y=\"" + std::to_string(p.second) + "\"/>";
  return text + "</Spline>";
}

// Every field of a particle a modifier may change.
void ExpectSameParticle(const CParticle& a, const CParticle& b, const std::string& what) {
  // The comparison is exact, without a tolerance, because both particles go through the same
  // arithmetic from the same start. Even a small difference means the two modifiers hold different
  // settings or state.
  EXPECT_EQ(a.red, b.red) << what;
  EXPECT_EQ(a.green, b.green) << what;
  EXPECT_EQ(a.blue, b.blue) << what;
  EXPECT_EQ(a.opacity, b.opacity) << what;
  EXPECT_EQ(a.overlayOpacity, b.overlayOpacity) << what;
  EXPECT_EQ(a.scale, b.scale) << what;
  EXPECT_EQ(a.speed, b.speed) << what;
  EXPECT_EQ(a.rotation, b.rotation) << what;
  EXPECT_EQ(a.frameOffset, b.frameOffset) << what;
}

// One row of the type table ties the name in the XML to the enum number and the C++ class that
// must come out of it.
struct STypeRow {
  const char* name;
  ModifierTypes number;
  // Written without its namespace, as the test looks for it inside the name that typeid gives.
  const char* className;
  // Settings away from the defaults, EndTime and spline points among them.
  std::string settings;
};

// The table is built on the first call and shared afterwards. A new modifier type needs a row here
// to get the checks on type, clone and frame count.
const std::vector<STypeRow>& TypeRows() {
  // The settings of a row must act on the particle that Busy makes, or the test fails for having
  // changed nothing. For example, its speed of 5 and -2 in X and Z has a length of about 5.4,
  // above the MaximumSpeed of 2, and its position (3, 0, 4) lies inside the 50 by 50 rectangle
  // around (2, 0, 3).
  static const std::vector<STypeRow> rows = {
      {"ColorModifierType", MODIFIER_COLOR, "CColorModifier",
       "<InitialColor Red=\"0.2\" Green=\"0.4\" Blue=\"0.6\"/><UltimateColor Red=\"1\" Green=\"0\" Blue=\"0.5\"/>"},
      {"ColorMergeModifierType", MODIFIER_COLOR_MERGE, "CColorMergeModifier",
       "<MergeColor Red=\"0.5\" Green=\"0.25\" Blue=\"0\"/>"},
      {"ColorInterpolatorModifierType", MODIFIER_COLOR_INTERPOLATOR, "CColorInterpolatorModifier",
       "<MiddleColor Red=\"0.3\" Green=\"0.6\" Blue=\"0.9\"/>" + Value("MiddlePosition", "0.3")},
      {"ColorSplineModifierType", MODIFIER_COLOR_SPLINE, "CColorSplineModifier",
       "<SplinesColor>" + Spline({{0, 0.1f}, {1, 0.9f}}) + Spline({{0, 1}, {1, 0}}) + Spline({{0.5f, 0.5f}}) +
           "</SplinesColor>"},
      {"OpacityModifierType", MODIFIER_OPACITY, "COpacityModifier",
       Value("InitialOpacity", "0.8") + Value("UltimateOpacityOverlay", "0.5")},
      {"OpacityInterpolatorModifierType", MODIFIER_OPACITY_INTERPOLATOR, "COpacityInterpolatorModifier",
       Value("MiddleOpacity", "0.4") + Value("MiddlePositionOverlay", "0.2") + Value("FinalOpacityOverlay", "1")},
      {"OpacityOscillatorModifierType", MODIFIER_OPACITY_OSCILLATOR, "COpacityOscillatorModifier",
       Value("Frequency", "2") + Value("MinimumOpacity", "0.2") + Value("MaximumOpacityOverlay", "0.6")},
      {"OpacitySplineModifierType", MODIFIER_OPACITY_SPLINE, "COpacitySplineModifier",
       "<SplineOpacity>" + Spline({{0, 0.5f}, {1, 1}}) + "</SplineOpacity><SplineOpacityOverlay>" +
           Spline({{0, 1}, {1, 0.25f}}) + "</SplineOpacityOverlay>"},
      {"ScaleModifierType", MODIFIER_SCALE, "CScaleModifier", Value("InitialScale", "2") + Value("UltimateScale", "0.5")},
      {"ScaleInterpolatorModifierType", MODIFIER_SCALE_INTERPOLATOR, "CScaleInterpolatorModifier",
       Value("MiddleScale", "3") + Value("MiddlePosition", "0.7")},
      {"ScaleOscillatorModifierType", MODIFIER_SCALE_OSCILLATOR, "CScaleOscillatorModifier",
       Value("Frequency", "1.5") + Value("MinimumScale", "0.5")},
      {"ScaleMergeModifierType", MODIFIER_SCALE_MERGE, "CScaleMergeModifier",
       Value("MergeScale", "2") + Value("MergeCoefficient", "0.2")},
      {"ScaleFullSplineModifierType", MODIFIER_SCALE_FULL_SPLINE, "CScaleFullSplineModifier",
       "<ScaleFullSpline>" + Spline({{0, 0}, {1, 1}}) + "</ScaleFullSpline>"},
      {"ScaleSeparateSplineModifierType", MODIFIER_SCALE_SEPARATE_SPLINE, "CScaleSeparateSplineModifier",
       "<SplinesSeparateScale>" + Spline({{0, 0.5f}, {1, 1}}) + Spline({{0, 1}, {1, 0.1f}}) + "</SplinesSeparateScale>"},
      {"RotationModifierType", MODIFIER_ROTATION, "CRotationModifier", Value("RotationRate", "3")},
      {"RotationRateModifierType", MODIFIER_ROTATION_RATE, "CRotationRateModifier",
       Value("InitialRate", "1") + Value("FinalRate", "-2")},
      {"TrajectoryRotationModifierType", MODIFIER_TRAJECTORY_ROTATION, "CTrajectoryRotationModifier",
       Value("RotationOffset", "0.25")},
      {"DampingModifierType", MODIFIER_DAMPING, "CDampingModifier", Value("DampingCoefficient", "0.5")},
      {"LinearGravityModifierType", MODIFIER_LINEAR_GRAVITY, "CLinearGravityModifier",
       "<Gravity X=\"3\" Y=\"9\" Z=\"4\"/>"},
      {"RadialForceModifierType", MODIFIER_RADIAL_FORCE, "CRadialForceModifier",
       "<Position X=\"1\" Y=\"0\" Z=\"2\"/><Force X=\"-1\" Y=\"0\" Z=\"3\"/>" + Value("Radius", "40")},
      {"RadialGravityModifierType", MODIFIER_RADIAL_GRAVITY, "CRadialGravityModifier",
       "<Position X=\"-5\" Y=\"0\" Z=\"2\"/>" + Value("InnerRadius", "1") + Value("Strength", "7")},
      {"RectangleForceModifierType", MODIFIER_RECTANGLE_FORCE, "CRectangleForceModifier",
       "<Position X=\"2\" Y=\"0\" Z=\"3\"/>" + Value("Width", "50") + Value("Height", "50")},
      {"SingleForceModifierType", MODIFIER_SINGLE_FORCE, "CSingleForceModifier",
       Value("Frequency", "3") + Value("Amplitude", "7") + Value("Rotation", "0.5")},
      {"SpeedClampModifierType", MODIFIER_SPEED_CLAMP, "CSpeedClampModifier", Value("MaximumSpeed", "2")},
      {"CadrAnimModifierType", MODIFIER_CADR_ANIM, "CCadrAnimModifier",
       Value("DeltaTimeCadr", "0.125") + Value("BLoop", "true") + Value("MaxCadr", "3")},
  };
  return rows;
}

// The particle a modifier works on in the type table: moving, spinning, coloured, mid-life.
CParticleTexture Busy(float age) {
  // The life of 4 lies beyond the EndTime of 3 that the type table sets, so the window is closed
  // by EndTime and not by the end of the life.
  CParticleTexture p = Particle(age, 4.0f);
  p.position = Vec3(3, 0, 4);
  p.speed = Vec3(5, 1, -2);
  // Damping works from the impulse and leaves the speed alone without one, so its row needs this
  // to show a change.
  p.impulse = Vec3(2, 0, 1);
  p.red = 0.3f;
  p.green = 0.5f;
  p.blue = 0.7f;
  p.rotation = 0.4f;
  // Starting at frame 1 lets two steps tell the frame counts apart: 3 frames wrap to 0 and 7
  // frames go on to 3.
  p.textureFrame = 1;
  return p;
}

// Takes each row through loading, cloning and a change of frame count, then checks the names and
// numbers for which no modifier is made.
TEST(ModifierTest, TypeTableClonesAndTextureFrames) {
  for (const STypeRow& row : TypeRows()) {
    SCOPED_TRACE(row.name);
    // The window runs from 0.25 to 3. Both numbers are exact in binary, so the getters can be
    // compared without a tolerance further down.
    std::unique_ptr<CModifier> made = Make(row.name, row.settings + Value("StartTime", "0.25") + Value("EndTime", "3"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetType(), row.number);
    const std::string mangled = typeid(*made).name();
    // GCC and Clang put the length of a class name before the name, as in 14CColorModifier.
    // Searching with the length keeps a longer class name that merely ends the same way from
    // matching. A compiler with another format for typeid names would fail here.
    EXPECT_NE(mangled.find(std::to_string(std::strlen(row.className)) + row.className), std::string::npos) << mangled;
    // The clone is of the same class with the same settings: the two change alike.
    std::unique_ptr<CModifier> copy(made->Clone());
    ASSERT_TRUE(copy);
    // typeid looks through the base pointer to the real class, so a Clone inherited from a parent
    // class and returning that parent is caught.
    EXPECT_EQ(typeid(*copy), typeid(*made));
    EXPECT_EQ(copy->GetType(), row.number);
    EXPECT_EQ(copy->GetEndTime(), 3.0f);
    EXPECT_EQ(copy->GetStartTime(), 0.25f);
    // Gathered over all the ages, since a modifier may rightly leave the particle alone at some of
    // them.
    bool changed = false;
    // 0.1 lies before StartTime, and 2.9 plus the step of 0.25 passes EndTime, so the clone is
    // also compared at both edges of the window.
    for (float age : {0.1f, 0.5f, 1.0f, 1.75f, 2.9f}) {
      // Fresh particles for each age keep one result from feeding the next. The third is never
      // processed and serves as the reference for a change.
      CParticleTexture a = Busy(age), b = Busy(age), untouched = Busy(age);
      made->Process(0.25f, &a);
      copy->Process(0.25f, &b);
      ExpectSameParticle(a, b, "clone at age " + std::to_string(age));
      // Red stands for the whole colour here, so the settings of a colour row have to move red; a
      // change in green or blue alone does not count.
      changed = changed || a.red != untouched.red || a.opacity != untouched.opacity ||
                a.overlayOpacity != untouched.overlayOpacity || a.scale != untouched.scale ||
                a.speed != untouched.speed || a.rotation != untouched.rotation ||
                a.frameOffset != untouched.frameOffset;
    }
    // Without this the comparison with the clone would prove nothing, as two modifiers that both
    // do nothing also agree.
    EXPECT_TRUE(changed) << "the settings must show in the particle";
    // A new frame count from the emitter changes only the frame animation: with 3 frames the
    // second step (frame 1 -> 2 -> 0) wraps, with 7 it does not.
    CParticleTexture before = Busy(0.25f), after = Busy(0.25f);
    // Only the clone gets the new count and the original keeps its 3 frames, so the differing
    // results also show that the two do not share their settings.
    copy->UpdateTextureCadr(7);
    for (int i = 0; i < 2; ++i) {
      // Process comes before Move in each update, and the step of 0.125 equals DeltaTimeCadr in
      // the animation row, so each update is worth one frame.
      made->Process(0.125f, &before);
      before.Move(0.125f);
      copy->Process(0.125f, &after);
      after.Move(0.125f);
    }
    if (row.number == MODIFIER_CADR_ANIM) {
      // The drawn frame is the sum of the two fields, so the test does not depend on how a step is
      // split between them.
      EXPECT_EQ(before.textureFrame + before.frameOffset, 0);
      EXPECT_EQ(after.textureFrame + after.frameOffset, 3);
    } else {
      ExpectSameParticle(before, after, "after UpdateTextureCadr");
    }
  }
  // The numbers and names that make no modifier.
  for (const char* none : {"RectangleConstraintModifierType", "colormodifiertype", "ColourModifierType", ""}) {
    // The type name must match exactly: a change of case or a different spelling gives null, not a
    // nearest match or a default modifier.
    EXPECT_FALSE(Make(none)) << none;
  }
  zelxml::TiXmlDocument doc;
  doc.Parse("<Modifier><EndTime Value=\"1\"/></Modifier>");
  // An element without a ModifierType attribute gives null even though its settings can be read.
  EXPECT_EQ(CParticleEffect(1).LoadModifier(doc.RootElement()), nullptr);
  // The cast lets numbers that have no modifier reach the factory, which must answer null. Code
  // that calls NewModifier with a number from outside has to check the result.
  for (int number : {3, 25, 27, -1, 28}) EXPECT_EQ(NewModifier(static_cast<ModifierTypes>(number)), nullptr) << number;
  std::unique_ptr<CModifier> gravity(NewModifier(MODIFIER_LINEAR_GRAVITY));
  // The name is a wide string and lacks the "Type" ending that the XML attribute uses, so the two
  // cannot be exchanged.
  EXPECT_EQ(gravity->GetName(), L"LinearGravityModifier");
}

// Checks how an age becomes a place in the window, using one class for each kind of arithmetic:
// two-part interpolation, oscillation, splines and windows of no length.
TEST(ModifierTest, WindowArithmetic) {
  // Middle position 0.25: the middle colour at a quarter of the window (life 4, age 1).
  {
    auto m = Make("ColorInterpolatorModifierType", Value("MiddlePosition", "0.25"));
    // Each part is stretched over its own length. The first takes 0.25 x 4 = 1 s and the second
    // the other 3 s, so age 2.5 is 1.5 / 3 = half way back down and reads 0.5, the same as age
    // 0.5.
    for (const auto& row : std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.5f, 0.5f}}) {
      CParticleTexture p = Particle(row.first, 4.0f);
      m->Process(0.01f, &p);
      EXPECT_NEAR(p.green, row.second, 1e-5) << "age " << row.first;
    }
  }
  // Oscillation at frequency 1: the same every 2 pi / 3 s, its maximum a quarter of a cycle in.
  {
    auto m = Make("OpacityOscillatorModifierType", Value("Frequency", "1"));
    auto at = [&](float age) {
      // A life of 100 keeps the window open for all the ages read here, and a new particle for
      // each reading keeps the opacity from building up.
      CParticleTexture p = Particle(age, 100.0f);
      m->Process(0.01f, &p);
      return p.opacity;
    };
    const float period = 2.0f * kPi / 3.0f;
    EXPECT_NEAR(period, 2.09f, 0.01f);
    // The oscillation starts at the middle of its range, rises to the maximum at a quarter of the
    // period and reaches the minimum at three quarters.
    EXPECT_NEAR(at(0.0f), 0.5f, 1e-5);
    EXPECT_NEAR(at(period / 4.0f), 1.0f, 1e-5);
    EXPECT_NEAR(at(3.0f * period / 4.0f), 0.0f, 1e-5);
    // The tolerance is wider than above because adding the period and taking the sine of a larger
    // angle both add rounding.
    for (float t : {0.3f, 1.1f, 1.7f}) EXPECT_NEAR(at(t), at(t + period), 1e-4) << t;
  }
  // Two containers read in order make the three lists of a colour spline; Y 1.5 is read as 1.
  {
    auto m = Make("ColorSplineModifierType", "<SplinesColor>" + Spline({{0, 1.5f}}) + Spline({{0, 0.25f}}) +
                                                 "</SplinesColor><SplinesColor>" + Spline({{0, -3}, {1, 1}}) +
                                                 "</SplinesColor>");
    CParticleTexture p = Particle(1.0f, 2.0f);
    m->Process(0.01f, &p);
    // A list with a single point holds its Y over the whole window, so red and green do not depend
    // on the age.
    EXPECT_EQ(p.red, 1.0f);
    EXPECT_EQ(p.green, 0.25f);
    // The Y of -3 is read as 0, so half way between 0 and 1 gives 0.5. Without that limit it would
    // be half way between -3 and 1, which is -1.
    EXPECT_NEAR(p.blue, 0.5f, 1e-6);
  }
  // A window of no length gives the end values, never a value that is not finite.
  struct SZero {
    const char* type;
    std::string settings;
    // The age of each row equals its StartTime, the one moment at which a window without length
    // can still be met.
    float life, age;
    // Picks the one field that the modifier of the row writes, so a single loop can check every
    // family.
    std::function<float(const CParticle&)> read;
    float expected;
  };
  // A window loses its length in two ways: EndTime equals StartTime, or there is no EndTime and
  // the life ends at or before StartTime. StartTime 2 with life 1 even gives a length of -1. The
  // expected values are those at the end of the window, such as opacity 0 or a FinalOpacity of
  // 0.25.
  const std::vector<SZero> zero = {
      {"ColorModifierType", Value("StartTime", "1") + Value("EndTime", "1"), 5, 1, [](const CParticle& p) { return p.red; }, 1},
      {"ColorModifierType", Value("StartTime", "2"), 1, 2, [](const CParticle& p) { return p.green; }, 1},
      {"ColorInterpolatorModifierType", Value("StartTime", "1") + Value("EndTime", "1"), 5, 1,
       [](const CParticle& p) { return p.blue; }, 0},
      {"OpacityModifierType", Value("StartTime", "3"), 1, 3, [](const CParticle& p) { return p.opacity; }, 0},
      {"OpacityInterpolatorModifierType", Value("StartTime", "2") + Value("FinalOpacity", "0.25"), 2, 2,
       [](const CParticle& p) { return p.opacity; }, 0.25f},
      {"ScaleModifierType", Value("StartTime", "0.5") + Value("EndTime", "0.5"), 5, 0.5f,
       [](const CParticle& p) { return p.scale.x; }, 0},
      {"ScaleFullSplineModifierType",
       Value("StartTime", "1") + "<ScaleFullSpline>" + Spline({{0, 1}, {1, 0}}) + "</ScaleFullSpline>", 1, 1,
       [](const CParticle& p) { return p.scale.z; }, 0},
      {"RotationRateModifierType", Value("StartTime", "1") + Value("EndTime", "1"), 5, 1,
       [](const CParticle& p) { return p.rotation; }, 1},
  };
  for (const SZero& row : zero) {
    SCOPED_TRACE(std::string(row.type) + row.settings);
    auto m = Make(row.type, row.settings);
    CParticleTexture p = Particle(row.age, row.life);
    m->Process(0.1f, &p);
    // Dividing by the length would give 0 / 0 here, which is not a number and would spread into
    // everything computed from the particle later.
    EXPECT_TRUE(std::isfinite(row.read(p)));
    EXPECT_NEAR(row.read(p), row.expected, 1e-5);
  }
  // The arguments are the time since the window opened and the length of the window. A length of
  // zero or less counts as finished and gives 1; otherwise the result is the quotient, 0.5 / 2 =
  // 0.25.
  EXPECT_EQ(WindowRatio(0.5f, 0.0f), 1.0f);
  EXPECT_EQ(WindowRatio(0.5f, -2.0f), 1.0f);
  EXPECT_EQ(WindowRatio(0.5f, 2.0f), 0.25f);
}

// One case of a family table: a modifier made from its settings, run once on a particle that
// `setup` prepares, and what the particle must be after it.
struct SFamilyCase {
  const char* name;
  const char* type;
  std::string settings;
  float age, life, dt;
  // May be null, in which case the particle stays as Particle made it.
  std::function<void(CParticle&)> setup;
  // Must be set in every case, because RunFamily calls it without a test and an empty
  // std::function throws.
  std::function<void(const CParticle&)> check;
};

// Each case gets its own modifier and particle, so the order of the cases does not matter and a
// case can be added anywhere.
void RunFamily(const std::vector<SFamilyCase>& cases) {
  for (const SFamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Make(c.type, c.settings);
    // A failed ASSERT leaves only this function: the remaining cases of the table are skipped, but
    // the calling test goes on with whatever follows.
    ASSERT_TRUE(m);
    CParticleTexture p = Particle(c.age, c.life);
    if (c.setup) c.setup(p);
    m->Process(c.dt, &p);
    c.check(p);
  }
}

// Half grey differs from the white of a new particle and from black, so a case that expects no
// change cannot pass by a colour being reset to either.
void Grey(CParticle& p) { p.red = p.green = p.blue = 0.5f; }

TEST(ModifierTest, ColourFamily) {
  auto colour = [](float r, float g, float b) {
    // Captures by value because the lambda outlives the call that makes it; references to r, g and
    // b would dangle by the time RunFamily calls the check.
    return [=](const CParticle& p) {
      EXPECT_NEAR(p.red, r, 1e-5);
      EXPECT_NEAR(p.green, g, 1e-5);
      EXPECT_NEAR(p.blue, b, 1e-5);
    };
  };
  // The value of this curve equals the place in the window, so the expected results can be read
  // straight from age / life.
  const std::string rising = Spline({{0, 0}, {1, 1}});
  // The merge moves by 0.07 x age of the way to its colour, whatever the step: 0.07 at 1 s and
  // 0.07 x 20 = 1.4 at 20 s, past white and not limited to 1. The spline acts only with exactly
  // three lists; with two or four the colour stays. An empty list among the three gives 0 for its
  // channel.
  RunFamily({
      {"black at release", "ColorModifierType", "", 0, 2, 0.01f, nullptr, colour(0, 0, 0)},
      {"grey half way", "ColorModifierType", "", 1, 2, 0.01f, nullptr, colour(0.5f, 0.5f, 0.5f)},
      {"white at the end of the life", "ColorModifierType", "", 2, 2, 0.01f, nullptr, colour(1, 1, 1)},
      {"before the window opens", "ColorModifierType", Value("StartTime", "1"), 0.5f, 2, 0.1f, Grey,
       colour(0.5f, 0.5f, 0.5f)},
      {"disabled", "ColorModifierType", Value("Enabled", "false"), 1, 2, 0.1f, Grey, colour(0.5f, 0.5f, 0.5f)},
      {"interpolator past the middle", "ColorInterpolatorModifierType", "", 1.5f, 2, 0.01f, nullptr,
       colour(0.5f, 0.5f, 0.5f)},
      {"merge one second from black", "ColorMergeModifierType", "", 1, 100, 0.01f,
       [](CParticle& p) { p.red = p.green = p.blue = 0.0f; }, colour(0.07f, 0.07f, 0.07f)},
      {"merge overshoots at 20 s", "ColorMergeModifierType", "", 20, 100, 0.01f,
       [](CParticle& p) { p.red = p.green = p.blue = 0.0f; }, colour(1.4f, 1.4f, 1.4f)},
      {"spline of two lists changes nothing", "ColorSplineModifierType",
       "<SplinesColor>" + rising + rising + "</SplinesColor>", 1, 2, 0.01f, Grey, colour(0.5f, 0.5f, 0.5f)},
      {"spline of four lists changes nothing", "ColorSplineModifierType",
       "<SplinesColor>" + rising + rising + rising + rising + "</SplinesColor>", 1, 2, 0.01f, Grey,
       colour(0.5f, 0.5f, 0.5f)},
      {"spline 0 to 1 a quarter in", "ColorSplineModifierType",
       "<SplinesColor>" + rising + rising + rising + "</SplinesColor>", 0.5f, 2, 0.01f, nullptr,
       colour(0.25f, 0.25f, 0.25f)},
      {"spline with an empty channel", "ColorSplineModifierType",
       "<SplinesColor>" + rising + "<Spline/>" + rising + "</SplinesColor>", 0.5f, 2, 0.01f, nullptr,
       colour(0.25f, 0, 0.25f)},
      {"loaded without SplinesColor: no lists, nothing", "ColorSplineModifierType", "", 0.5f, 2, 0.01f, Grey,
       colour(0.5f, 0.5f, 0.5f)},
  });
  // The default spline's three lists (no element read) survive a clone.
  std::unique_ptr<CModifier> fresh(NewModifier(MODIFIER_COLOR_SPLINE));
  std::unique_ptr<CModifier> copy(fresh->Clone());
  CParticleTexture p = Particle(1, 2);
  copy->Process(0.01f, &p);
  // These are the built-in lists read at half the life. Loading an element drops them even if it
  // has no SplinesColor, which is why the last case of the table leaves the grey alone while this
  // modifier still acts.
  colour(0.2f, 0.4f, 0.6f)(p);
}

TEST(ModifierTest, OpacityFamily) {
  // Each case states both opacities, so a modifier that works on one pass must also prove that it
  // left the other as it was.
  auto opacity = [](float normal, float overlay) {
    return [=](const CParticle& p) {
      EXPECT_NEAR(p.opacity, normal, 1e-5);
      EXPECT_NEAR(p.overlayOpacity, overlay, 1e-5);
    };
  };
  // An initial and an ultimate value of 0 together mean "leave this opacity alone", not "make it
  // invisible"; that is why the overlay stays at 0.7 by default. Once one of them is set, the
  // overlay is multiplied: 0.7 x 0.5 = 0.35 half way. For splines a missing element leaves the
  // opacity, while an empty Spline makes it 0.
  RunFamily({
      {"defaults fade half way, the overlay left", "OpacityModifierType", "", 1, 2, 0.01f, nullptr, opacity(0.5f, 0.7f)},
      {"defaults at the end", "OpacityModifierType", "", 2, 2, 0.01f, nullptr, opacity(0.0f, 0.7f)},
      {"0 and 0 change nothing", "OpacityModifierType", Value("InitialOpacity", "0") + Value("UltimateOpacity", "0"), 1, 2,
       0.01f, nullptr, opacity(1.0f, 0.7f)},
      {"overlay fades too", "OpacityModifierType", Value("InitialOpacityOverlay", "1"), 1, 2, 0.01f, nullptr,
       opacity(0.5f, 0.35f)},
      {"values clamped to 0..1", "OpacityModifierType", Value("InitialOpacity", "3") + Value("UltimateOpacity", "-2"),
       1, 2, 0.01f, nullptr, opacity(0.5f, 0.7f)},
      {"middle opacity 2 reads 1", "OpacityInterpolatorModifierType", Value("MiddleOpacity", "2"), 1, 2, 0.01f, nullptr,
       opacity(1.0f, 0.7f)},
      {"interpolator dips to its middle", "OpacityInterpolatorModifierType", "", 1, 2, 0.01f, nullptr, opacity(0.0f, 0.7f)},
      {"oscillator overlay bounds 0 leave it", "OpacityOscillatorModifierType", "", 0, 2, 0.01f, nullptr,
       opacity(0.5f, 0.7f)},
      {"spline default file lists: no SplineOpacity leaves it", "OpacitySplineModifierType", "", 1, 2, 0.01f, nullptr,
       opacity(1.0f, 0.7f)},
      {"spline with an empty Spline hides the normal pass", "OpacitySplineModifierType",
       "<SplineOpacity><Spline/></SplineOpacity>", 1, 2, 0.01f, nullptr, opacity(0.0f, 0.7f)},
      {"spline curve and overlay curve", "OpacitySplineModifierType",
       "<SplineOpacity>" + Spline({{0, 1}, {1, 0}}) + "</SplineOpacity><SplineOpacityOverlay>" +
           Spline({{0, 0}, {1, 1}}) + "</SplineOpacityOverlay>",
       0.5f, 2, 0.01f, nullptr, opacity(0.75f, 0.7f * 0.25f)},
      {"only the first SplineOpacity is read", "OpacitySplineModifierType",
       "<SplineOpacity>" + Spline({{0, 0.5f}}) + "</SplineOpacity><SplineOpacity><Spline/></SplineOpacity>", 0.5f, 2,
       0.01f, nullptr, opacity(0.5f, 0.7f)},
  });
  // Never loaded: the class's own curve (1 to 0) and no overlay curve.
  std::unique_ptr<CModifier> fresh(NewModifier(MODIFIER_OPACITY_SPLINE));
  CParticleTexture p = Particle(0.5f, 2);
  fresh->Process(0.01f, &p);
  // Age 0.5 of 2 is a quarter of the way from 1 to 0, which gives 0.75.
  opacity(0.75f, 0.7f)(p);
}

// Most of these cases pin down which axes a modifier writes, since the classes differ in what they
// do with Y.
TEST(ModifierTest, ScaleFamily) {
  auto scale = [](float x, float y, float z) {
    return [=](const CParticle& p) {
      EXPECT_NEAR(p.scale.x, x, 1e-5);
      EXPECT_NEAR(p.scale.y, y, 1e-5);
      EXPECT_NEAR(p.scale.z, z, 1e-5);
    };
  };
  const std::string rising = Spline({{0, 0}, {1, 1}});
  // The merge goes from 1 toward 0.5 by 0.07 x age: 1 - 0.5 x 0.07 = 0.965 at 1 s, and 1 - 0.5 x
  // 1.4 = 0.3 at 20 s, beyond its target. It writes all three axes, while the full spline sets Y
  // to 0 when it has points. Separate splines need exactly two lists, X first and Z second; an
  // empty one leaves its axis alone.
  RunFamily({
      {"defaults half way, Y kept", "ScaleModifierType", "", 1, 2, 0.01f, nullptr, scale(0.5f, 1, 0.5f)},
      {"defaults at the end", "ScaleModifierType", "", 2, 2, 0.01f, nullptr, scale(0, 1, 0)},
      {"interpolator at its middle", "ScaleInterpolatorModifierType", Value("MiddleScale", "3"), 1, 2, 0.01f, nullptr,
       scale(3, 1, 3)},
      {"oscillator at 0", "ScaleOscillatorModifierType", "", 0, 2, 0.01f, nullptr, scale(0.5f, 1, 0.5f)},
      {"merge at 1 s", "ScaleMergeModifierType", "", 1, 100, 0.01f, nullptr, scale(0.965f, 0.965f, 0.965f)},
      {"merge at 20 s", "ScaleMergeModifierType", "", 20, 100, 0.01f, nullptr, scale(0.3f, 0.3f, 0.3f)},
      {"full spline grows and flattens Y", "ScaleFullSplineModifierType", "<ScaleFullSpline>" + rising + "</ScaleFullSpline>",
       0.5f, 2, 0.01f, nullptr, scale(0.25f, 0, 0.25f)},
      {"full spline default", "ScaleFullSplineModifierType", "", 0.5f, 2, 0.01f, nullptr, scale(1, 1, 1)},
      {"full spline empty", "ScaleFullSplineModifierType", "<ScaleFullSpline><Spline/></ScaleFullSpline>", 0.5f, 2, 0.01f,
       nullptr, scale(1, 1, 1)},
      {"separate splines", "ScaleSeparateSplineModifierType",
       "<SplinesSeparateScale>" + rising + Spline({{0, 1}, {1, 0}}) + "</SplinesSeparateScale>", 0.5f, 2, 0.01f, nullptr,
       scale(0.25f, 1, 0.75f)},
      {"separate splines in two containers", "ScaleSeparateSplineModifierType",
       "<SplinesSeparateScale>" + rising + "</SplinesSeparateScale><SplinesSeparateScale><Spline/></SplinesSeparateScale>",
       0.5f, 2, 0.01f, nullptr, scale(0.25f, 1, 1)},
      {"three separate lists change nothing", "ScaleSeparateSplineModifierType",
       "<SplinesSeparateScale>" + rising + rising + rising + "</SplinesSeparateScale>", 0.5f, 2, 0.01f, nullptr,
       scale(1, 1, 1)},
  });
}

TEST(ModifierTest, RotationFamily) {
  auto angle = [](float expected) {
    return [=](const CParticle& p) { EXPECT_NEAR(p.rotation, expected, 1e-5); };
  };
  // Makes the setup for a particle moving in the X and Z plane, from which the trajectory cases
  // take their direction.
  auto moving = [](float x, float z) { return [=](CParticle& p) { p.speed = Vec3(x, 0, z); }; };
  // The trajectory angle is that of (X, Z) plus a default offset of 1, and a particle at rest
  // counts as angle 0. Along -X the sum pi + 1 is above pi, so one full turn is taken off, leaving
  // about -2.14. The rate modifier writes the interpolated rate as the angle itself, so the
  // starting 2 and -7 vanish. The fixed rate adds to the angle, and only for the 0.1 s left before
  // EndTime: 1 + 2 x 0.1 = 1.2.
  RunFamily({
      {"along +X", "TrajectoryRotationModifierType", "", 0, 2, 0.01f, moving(5, 0), angle(1)},
      {"along +Z", "TrajectoryRotationModifierType", "", 0, 2, 0.01f, moving(0, 5), angle(kPi / 2 + 1)},
      {"at rest", "TrajectoryRotationModifierType", "", 0, 2, 0.01f, moving(0, 0), angle(1)},
      {"along -X wraps once", "TrajectoryRotationModifierType", "", 0, 2, 0.01f, moving(-5, 0),
       angle(kPi + 1 - 6.283185f)},
      {"rate 0 to 2 pi half way", "RotationRateModifierType", Value("FinalRate", "6.283185"), 1, 2, 0.01f,
       [](CParticle& p) { p.rotation = 2.0f; }, angle(3.1415925f)},
      {"rate 0 to 2 pi at the end", "RotationRateModifierType", Value("FinalRate", "6.283185"), 2, 2, 0.01f,
       [](CParticle& p) { p.rotation = -7.0f; }, angle(6.283185f)},
      {"fixed rate on the clipped step", "RotationModifierType", Value("RotationRate", "2") + Value("EndTime", "1"), 0.9f,
       2, 0.5f, [](CParticle& p) { p.rotation = 1.0f; }, angle(1.2f)},
  });
}

TEST(ModifierTest, FrameAnimation) {
  struct SRow {
    const char* name;
    std::string settings;
    float dt;
    // Must equal the number of entries in frames, as the two lists are compared whole.
    int steps;
    std::vector<int> frames;  // the drawn frame after each update
  };
  // Four frames, 0 to 3, of 0.1 s each. Looping and reverse are off unless a row turns them on.
  const std::string base = Value("DeltaTimeCadr", "0.1") + Value("MaxCadr", "4");
  // An update moves by one frame at most, even when 0.35 s covers three frame times. Shorter steps
  // add up between updates: with 0.125 s against 0.25 s the frame changes on the second and the
  // fourth update. A frame time of 0 stops the animation.
  const std::vector<SRow> rows = {
      {"loop", base + Value("BLoop", "true"), 0.1f, 6, {1, 2, 3, 0, 1, 2}},
      {"no loop stops at 3", base, 0.1f, 6, {1, 2, 3, 3, 3, 3}},
      {"reverse without loop stays at 0", base + Value("BReverse", "true"), 0.1f, 3, {0, 0, 0}},
      {"reverse with loop from 0 to 3", base + Value("BReverse", "true") + Value("BLoop", "true"), 0.1f, 4, {3, 2, 1, 0}},
      {"a 0.35 s step advances one", base + Value("BLoop", "true"), 0.35f, 3, {1, 2, 3}},
      {"half the frame time: every second update", Value("DeltaTimeCadr", "0.25") + Value("MaxCadr", "4"), 0.125f, 4,
       {0, 1, 1, 2}},
      {"frame time 0 keeps the frame", Value("MaxCadr", "4"), 0.1f, 3, {0, 0, 0}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto m = Make("CadrAnimModifierType", row.settings);
    // One modifier and one particle serve all the steps of a row, because the time gathered so far
    // has to carry over from one update to the next.
    CParticleTexture p = Particle(0, 100);
    std::vector<int> frames;
    for (int i = 0; i < row.steps; ++i) {
      m->Process(row.dt, &p);
      p.Move(row.dt);
      frames.push_back(p.textureFrame + p.frameOffset);
    }
    EXPECT_EQ(frames, row.frames);
  }
}

TEST(ModifierTest, ForceFamily) {
  // The tolerance is wider than in the other families because the speeds go up to 100, where
  // single precision has fewer decimals left.
  auto speed = [](float x, float y, float z) {
    return [=](const CParticle& p) {
      EXPECT_NEAR(p.speed.x, x, 1e-3);
      EXPECT_NEAR(p.speed.y, y, 1e-3);
      EXPECT_NEAR(p.speed.z, z, 1e-3);
    };
  };
  auto at = [](float x, float z) { return [=](CParticle& p) { p.position = Vec3(x, 0, z); }; };
  // Radial gravity at 20 units in X from its centre: 50 x 0.1 x 2500 / 400 toward -X.
  const float pull = 50.0f * 0.1f * 2500.0f / 400.0f;
  // Gravity acts only for the part of the step inside the window: from 0.75 to 1 that is 0.25 s
  // and a speed of -2.5. The clamp measures X and Z alone, so (6, 5, 8) has length 10 and stays,
  // while (12, 0, 16) has length 20 and is halved, with Y never touched. Damping takes impulse x
  // coefficient x time from the speed, again without Y: 2 x 1 x 0.5 = 1 in X.
  RunFamily({
      {"gravity half a second", "LinearGravityModifierType", "", 0, 10, 0.5f, nullptr, speed(0, 0, -5)},
      {"gravity only in its window", "LinearGravityModifierType", Value("EndTime", "1"), 0.75f, 10, 0.5f, nullptr,
       speed(0, 0, -2.5f)},
      // The radius is compared with the distance along X alone: 15 from the centre is inside
      // whatever Z, 25 is outside.
      {"radial force reaches X 25", "RadialForceModifierType", "", 0, 10, 0.1f, at(25, -500), speed(100, 0, 100)},
      {"radial force misses X 35", "RadialForceModifierType", "", 0, 10, 0.1f, at(35, 10), speed(0, 0, 0)},
      {"radial force misses X -10.5", "RadialForceModifierType", "", 0, 10, 0.1f, at(-10.5f, 10), speed(0, 0, 0)},
      {"radial force reaches (15, 1000)", "RadialForceModifierType", "", 0, 10, 0.1f, at(15, 1000), speed(100, 0, 100)},
      {"radial gravity at its centre", "RadialGravityModifierType", "", 0, 10, 0.1f, at(10, 10), speed(0, 0, 0)},
      {"radial gravity inside the inner radius", "RadialGravityModifierType", "", 0, 10, 0.1f, at(12, 13), speed(0, 0, 0)},
      {"radial gravity pulls", "RadialGravityModifierType", "", 0, 10, 0.1f, at(30, 10), speed(-pull, 0, 0)},
      {"radial gravity outside its radius", "RadialGravityModifierType", "", 0, 10, 0.1f, at(70, 10), speed(0, 0, 0)},
      {"rectangle inside", "RectangleForceModifierType", "", 0, 10, 0.1f, at(10, 10), speed(100, 0, 100)},
      {"rectangle on its left edge", "RectangleForceModifierType", "", 0, 10, 0.1f, at(0, 10), speed(0, 0, 0)},
      {"rectangle below its bottom", "RectangleForceModifierType", "", 0, 10, 0.1f, at(10, 16), speed(0, 0, 0)},
      {"single force at t 0", "SingleForceModifierType", "", 0, 10, 0.1f, nullptr, speed(50, 0, 50)},
      {"clamp keeps (6, 5, 8)", "SpeedClampModifierType", "", 0, 10, 0.1f, [](CParticle& p) { p.speed = Vec3(6, 5, 8); },
       speed(6, 5, 8)},
      {"clamp turns (12, 0, 16) into (6, 0, 8)", "SpeedClampModifierType", "", 0, 10, 0.1f,
       [](CParticle& p) { p.speed = Vec3(12, 0, 16); }, speed(6, 0, 8)},
      {"clamp leaves Y", "SpeedClampModifierType", "", 0, 10, 0.1f, [](CParticle& p) { p.speed = Vec3(12, 30, 16); },
       speed(6, 30, 8)},
      {"damping without impulse", "DampingModifierType", "", 0, 10, 0.1f, [](CParticle& p) { p.speed = Vec3(3, 0, 4); },
       speed(3, 0, 4)},
      {"damping coefficient 1 cancels the impulse", "DampingModifierType", Value("DampingCoefficient", "1"), 0, 10, 0.5f,
       [](CParticle& p) { p.impulse = Vec3(2, 9, 4); }, speed(-1, 0, -2)},
  });
  // The edges of the default rectangle explain the cases above: X 0 is exactly the left edge and
  // does not count as inside, and Z 16 is just past the bottom at 15. Top is the smaller Z and
  // Bottom the larger.
  CRectangleForceModifier rectangle;
  EXPECT_EQ(rectangle.Left(), 0.0f);
  EXPECT_EQ(rectangle.Right(), 20.0f);
  EXPECT_EQ(rectangle.Top(), 5.0f);
  EXPECT_EQ(rectangle.Bottom(), 15.0f);
}

}  // namespace
