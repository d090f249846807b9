// The fire with flame particles on the recording device: the particle functions, the emission
// rates and their scripted draws, the emission point from the fire or a model, the shared
// clocks, and an element without settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Fire.h"
#include "effects/FirePart.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"

using Vec3 = zelmath::Vec3<float>;

namespace {

// The fire's rectangle at (100, 0, 50), 64 wide; a marker whose box's bottom middle, placed
// at (10, 5, 20), lies at (10 + 2 + 3, 5, 20 + 1).
const char kModels[] =
    "kind ZELM\n"
    "model FireRect\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  100 0 50 1\n"
    "box -32 0 0 32 0 64\n"
    "submesh\n"
    "  quad -32 64 32 0 0\n"
    "model Marker\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  10 5 20 1\n"
    "box 2 0 1 8 0 9\n"
    "submesh\n"
    "  quad 2 9 8 1 0\n";

// Dividing the number of draws taken by this gives the number of emissions, so it must change
// whenever an emission draws more or fewer values.
const int kDrawsPerEmission = 7;  // r1 to r5, the spin's sign, r6

class FirePartTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("fire.zelm", kModels);
    for (const char* name : {"FX_part_fire_x32_2.tga", "spot_part.tga"}) {
      ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / name, 8, 8, [](int, int) { return 0xFFFFFFFFu; }));
    }
    // These are static and outlive each test. Time left on a clock would bring the next test's
    // first emission forward, and a changed scale would alter its sizes.
    CFirePart::CurrentScale = 1.0f;
    CFirePart::FireEmitTime = 0.0f;
    CFirePart::OverlayEmitTime = 0.0f;
  }
  HRESULT LoadFrom(CFirePart& part, const std::string& inner, const std::string& attributes = "") {
    zelxml::TiXmlDocument document;
    const std::string xml = "<Properties " + attributes + ">" + inner + "</Properties>";
    document.Parse(xml.c_str());
    return part.Load(document.RootElement(), m_file.c_str(), 0);
  }

  std::wstring m_file;
};

// Colours are packed with alpha in the top byte and green in bits 8 to 15.
uint32_t Alpha(uint32_t c) { return c >> 24; }
uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }

}  // namespace

TEST_F(FirePartTest, ParticleFunctions) {
  EXPECT_EQ(CFirePart::FireFrame(0.0f), 6);
  // Halfway from 6 to 25 is 15.5, which is cut to 15, not rounded.
  EXPECT_EQ(CFirePart::FireFrame(0.5f), 15);
  EXPECT_EQ(CFirePart::FireFrame(1.0f), 25);
  // Orange to red, fading in and out.
  EXPECT_EQ(CFirePart::FireColor(0.0f), 0x00FFB200u);
  EXPECT_EQ(Alpha(CFirePart::FireColor(0.5f)), 255u);
  EXPECT_EQ(Green(CFirePart::FireColor(0.33f)), 127u);
  EXPECT_EQ(CFirePart::FireColor(1.0f), 0x00FF0000u);
  for (float t = 0.05f; t < 1.0f; t += 0.05f) {
    EXPECT_LE(Green(CFirePart::FireColor(t)), Green(CFirePart::FireColor(t - 0.05f))) << t;
    // The alpha follows half a sine wave and is cut to a whole number, so both sides must truncate
    // alike.
    EXPECT_EQ(Alpha(CFirePart::FireColor(t)), uint32_t(std::sin(3.14159265f * t) * 255.0f)) << t;
  }
  // The glow's alpha climbs to 0x33, or 51, at 0.1 and then falls to the end. At 0.55, halfway
  // from 0.1 to 1, half of 51 is 25.5, cut to 25.
  EXPECT_EQ(CFirePart::OverlayColor(0.1f), 0x33FFFFFFu);
  EXPECT_EQ(CFirePart::OverlayColor(0.0f), 0x00FFFFFFu);
  EXPECT_EQ(Alpha(CFirePart::OverlayColor(0.55f)), 25u);
  // The size functions take no scale argument and read this static instead, so it has to be set
  // before they are called.
  CFirePart::CurrentScale = 2.0f;
  EXPECT_FLOAT_EQ(CFirePart::FireSize(0.0f), 80.0f);
  EXPECT_FLOAT_EQ(CFirePart::FireSize(1.0f), 40.0f);
  EXPECT_FLOAT_EQ(CFirePart::OverlaySize(0.0f), 80.0f);
  EXPECT_FLOAT_EQ(CFirePart::OverlaySize(1.0f), 0.0f);
}

TEST_F(FirePartTest, DefaultRatesAreTwentyFlamesAndAboutThirteenGlowsASecond) {
  struct SCase {
    std::string layer;
    float perSecond;
  };
  for (const SCase& c : {SCase{"<Fire/>", 20.0f}, SCase{"<Overlay/>", 2.0f / 0.15f}}) {
    // Cleared for each layer, so that the second case does not start with time gathered in the
    // first.
    CFirePart::FireEmitTime = CFirePart::OverlayEmitTime = 0.0f;
    CFirePart part;
    ASSERT_EQ(LoadFrom(part, "<FirePart>" + c.layer + "</FirePart>"), 0);
    ASSERT_TRUE(part.GetFireSystem() || part.GetOverlaySystem()) << Log();
    // Installed after the load, so only draws made by the updates count. The single value answers
    // all of them.
    moru_test::CScriptedRandom scripted({16000});
    for (int frame = 0; frame < 300; ++frame) part.Update(0.01f, nullptr);
    // 300 frames of 0.01 s make 3 s. At 20 flames a second that is 60 emissions or 420 draws, and
    // 420 / 7 / 3 gives 20 again. The tolerance allows for an emission or so cut off at either
    // end.
    EXPECT_NEAR(float(scripted.Taken()) / kDrawsPerEmission / 3.0f, c.perSecond, 0.5f) << c.layer;
  }
}

TEST_F(FirePartTest, AFlameComesFromItsScriptedDraws) {
  struct SCase {
    std::vector<int> draws;  // r1, r2, r3, r4, r5, sign, r6
    Vec3 position, velocity;
    float spin;
    Vec3 dir;
  };
  // The first five draws stand at the ends of their range, 0 or 32767, so the expected position,
  // velocity and spin are limits too: x is 20 or -20, z is -3 or 17. The last draw is an angle:
  // 8192 is about a quarter of 32767, a quarter turn that takes Dir from x to z.
  const SCase cases[] = {
      {{32767, 0, 32767, 32767, 0, 1, 0}, {20, 0, -3}, {5, 0, 20}, -0.8f, {1, 0, 0}},
      {{0, 32767, 0, 0, 32767, 2, 8192}, {-20, 0, 17}, {-5, 0, 0}, 0.4f, {0, 0, 1}},
  };
  for (const SCase& c : cases) {
    CFirePart::FireEmitTime = 0.1f;
    CFirePart part;
    ASSERT_EQ(LoadFrom(part, "<FirePart><F x=\"0\" y=\"0\" z=\"0\" Ks=\"0\"/><Fire/></FirePart>"), 0);
    ASSERT_NE(part.GetFireSystem(), nullptr) << Log();
    // With 0.1 already gathered, the tiny step below is enough to release exactly one flame.
    CFirePart::FireEmitTime = 0.1f;
    moru_test::CScriptedRandom scripted(c.draws);
    part.Update(0.00001f, nullptr);
    ASSERT_EQ(part.GetFireSystem()->GetCountLive(), 1);
    const SPointParticle& p = *part.GetFireSystem()->GetParticle(0);
    // The new flame is already moved in the update that emits it, with time running 4.42 times as
    // fast. A velocity of 5 shifts it by about 0.0002.
    const float moved = 0.00001f * 4.42f;
    EXPECT_NEAR(p.Position.x, c.position.x + c.velocity.x * moved, 1e-3);
    EXPECT_NEAR(p.Position.z, c.position.z + c.velocity.z * moved, 1e-3);
    EXPECT_NEAR(p.Velocity.x, c.velocity.x, 1e-4);
    EXPECT_NEAR(p.Velocity.z, c.velocity.z, 1e-4);
    EXPECT_FLOAT_EQ(p.Spin, c.spin);
    EXPECT_NEAR(p.Dir.x, c.dir.x, 1e-3);
    EXPECT_NEAR(p.Dir.z, c.dir.z, 1e-3);
    EXPECT_EQ(scripted.Taken(), kDrawsPerEmission);
  }
}

TEST_F(FirePartTest, TheEmissionPointComesFromTheFireOrFromTheModel) {
  CFirePart fromFire;
  ASSERT_EQ(LoadFrom(fromFire, "<Fire NameModel=\"FireRect\"/><FirePart><Fire/></FirePart>"), 0);
  ASSERT_NE(fromFire.GetFire(), nullptr) << Log();
  EXPECT_EQ(fromFire.GetEmitPoint(), Vec3(100, 0, 50));
  CFirePart fromModel;
  ASSERT_EQ(LoadFrom(fromModel, "<Fire NameModel=\"FireRect\"/><FirePart><Fire/><Pos NameModel=\"Marker\"/></FirePart>"),
            0);
  // The marker wins although a fire is loaded as well: x is 10 plus the box's middle 5, z is 20
  // plus its bottom 1.
  EXPECT_EQ(fromModel.GetEmitPoint(), Vec3(15, 5, 21));
  CFirePart neither;
  ASSERT_EQ(LoadFrom(neither, "<FirePart><Fire/></FirePart>"), 0);
  EXPECT_EQ(neither.GetEmitPoint(), Vec3());
}

TEST_F(FirePartTest, TwoObjectsShareTheEmissionClocks) {
  CFirePart first, second;
  ASSERT_EQ(LoadFrom(first, "<FirePart><Fire/></FirePart>"), 0);
  ASSERT_EQ(LoadFrom(second, "<FirePart><Fire/></FirePart>", "Scale=\"2\""), 0);
  CFirePart::FireEmitTime = 0.0f;
  first.Update(0.03f, nullptr);  // 0.06 gathered: nothing yet
  EXPECT_EQ(first.GetFireSystem()->GetCountLive(), 0);
  second.Update(0.03f, nullptr);  // 0.12: the second takes the flame
  EXPECT_EQ(second.GetFireSystem()->GetCountLive(), 1);
  // The clock gathers twice the frame time, 0.12 after both updates. A flame costs 0.1 and the
  // remaining 0.02 is kept, so the rate does not drift with the frame length.
  EXPECT_NEAR(CFirePart::FireEmitTime, 0.02f, 1e-6);
  EXPECT_FLOAT_EQ(CFirePart::CurrentScale, 2.0f);
}

TEST_F(FirePartTest, LayersDrawFlamesFireGlowAndAnEmptyElementDrawsNothing) {
  CFirePart empty;
  EXPECT_EQ(LoadFrom(empty, ""), 0);
  CFirePart all;
  ASSERT_EQ(LoadFrom(all, "<Fire NameModel=\"FireRect\"/><FirePart><Fire/><Overlay/></FirePart>"), 0);
  ASSERT_TRUE(all.GetFire() && all.GetFireSystem() && all.GetOverlaySystem()) << Log();
  // Long enough for both clocks to pass their emission thresholds, so each particle layer has
  // something to draw.
  all.Update(0.2f, nullptr);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive");
  EXPECT_EQ(empty.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
  EXPECT_EQ(all.Render(), 0);
  // One call each for the fire, the flames and the glows, however many particles are alive.
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 3);
  EXPECT_EQ(m_render->EndRender(), 1);
  // One call on the whole object has to reach all three layers.
  all.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(all.GetFire()->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(all.GetFireSystem()->GetAlphaValue(), 0.5f);
  EXPECT_FLOAT_EQ(all.GetOverlaySystem()->GetAlphaValue(), 0.5f);
}
