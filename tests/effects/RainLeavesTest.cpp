// Rain and falling leaves on the recording device: the rain's pool and rate, one streak's
// numbers from scripted draws, its alpha, the resource load, and settings that cannot make
// rain; the leaves' velocities, lives and entry points from scripted draws, their alpha, the
// device levels that stop them, and elements that cannot make leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/DevicePerformance.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROListopad.h"
#include "effects/RORain.h"
#include "scene/StaticObject3D.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"

using Vec3 = zelmath::Vec3<float>;

namespace {

// The fixture writes a white streak texture and a small model file, and the tests load rain or
// leaves from XML attributes over them. CScriptedRandom replaces the random draws, so positions,
// speeds and counts can be worked out by hand. After Update and Render the tests compare live
// particles, log lines and the draw calls recorded by the device.
class RainLeavesTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    // Opaque white pixels. An assertion that fails in SetUp also keeps the test body from running.
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "streak.tga", 4, 16, [](int, int) { return 0xFFFFFFFFu; }));
    m_file = MakeModel("float.zelm", effects_test::kFloatModelText);
  }
  // Wraps the attributes in a Properties element and passes the element to Load. The document is
  // local and dies on return, so the object has to take what it needs from the element during the
  // call.
  template <class T>
  HRESULT LoadFrom(T& object, const std::string& attributes, uint32_t flags = 0) {
    zelxml::TiXmlDocument document;
    const std::string xml = "<Properties " + attributes + "/>";
    document.Parse(xml.c_str());
    return object.Load(document.RootElement(), m_file.c_str(), flags);
  }
  // Leaves load their models with vertex buffers, as the scene's objects do.
  HRESULT LoadLeaves(CROListopad& leaves, const std::string& attributes) {
    return LoadFrom(leaves, attributes, 0x10001);
  }

  std::wstring m_file;
};

}  // namespace

TEST_F(RainLeavesTest, RainDefaultsGiveAPoolOfElevenAndTenStreaksASecond) {
  CRORain rain;
  ASSERT_EQ(LoadFrom(rain, "Texture=\"streak.tga\""), 0);
  EXPECT_EQ(rain.GetInfo().MaxCount, 11);
  EXPECT_EQ(rain.GetSystem(), nullptr) << "the pool comes with the resource load";
  EXPECT_EQ(rain.Load(0u), 1);
  ASSERT_NE(rain.GetSystem(), nullptr) << Log();
  EXPECT_EQ(rain.GetSystem()->GetMaxCount(), 11);

  // The script holds one value, and the count goes on past it. A streak takes two draws, so half
  // the draws taken is the number of streaks: 300 frames of 0.01 s are 3 s, and at ten a second
  // that is 30. The margin of one allows for rounding in the summed frame times.
  moru_test::CScriptedRandom scripted({16000});
  for (int frame = 0; frame < 300; ++frame) rain.Update(0.01f, nullptr);
  EXPECT_NEAR(scripted.Taken() / 2, 30, 1);

  // A frame of 0.35 s emits three and keeps 0.05 s.
  CRORain second;
  // With flag 0x10000 the load makes the pool itself, so no separate resource load follows, unlike
  // the first rain above.
  ASSERT_EQ(LoadFrom(second, "Texture=\"streak.tga\"", 0x10000), 0);
  ASSERT_NE(second.GetSystem(), nullptr);
  second.Update(0.35f, nullptr);
  EXPECT_EQ(second.GetSystem()->GetCountLive(), 3);
  EXPECT_NEAR(second.GetEmitTime(), 0.05f, 1e-5);
}

TEST_F(RainLeavesTest, AStreakTakesItsPlaceSpeedSizeAndAlphaAtEmission) {
  CRORain rain;
  ASSERT_EQ(LoadFrom(rain, "Texture=\"streak.tga\" Xmin=\"0\" Xmax=\"0\" Size=\"10\"", 0x10000), 0);
  ASSERT_NE(rain.GetSystem(), nullptr) << Log();
  moru_test::CScriptedRandom scripted({0, 0});
  // Update adds 0.1 times the frame time to the phase before it emits, so starting at minus that
  // step leaves no swing in the streak's velocity. The frame is a little longer than the 0.1 s
  // period, so that rounding can't keep the one streak back.
  rain.SetPhase(-0.1f * 0.10001f);  // the frame's swing step brings it to 0
  rain.Update(0.10001f, nullptr);
  ASSERT_EQ(rain.GetSystem()->GetCountLive(), 1);
  const SPointParticle& p = *rain.GetSystem()->GetParticle(0);
  EXPECT_FLOAT_EQ(p.Velocity.x, 125.0f);
  EXPECT_FLOAT_EQ(p.Velocity.z, 800.0f);
  // Dir is the velocity brought to unit length: the length here is about 809.7, which gives
  // roughly 0.154 and 0.988.
  const float length = std::sqrt(125.0f * 125.0f + 800.0f * 800.0f);
  EXPECT_FLOAT_EQ(p.Dir.x, 125.0f / length);
  EXPECT_FLOAT_EQ(p.Dir.z, 800.0f / length);
  EXPECT_FLOAT_EQ(p.Width, 10.0f);
  EXPECT_FLOAT_EQ(p.Height, 20.0f);
  // The alpha byte is 0.15 * 255 = 38.25, cut to 38, which is 0x26.
  EXPECT_EQ(p.Color, 0x26FFFFFFu);  // white at 0.15

  // SetAlpha scales the rain's own alpha and does not replace it, so GetAlpha still answers 0.15.
  // New streaks get 0.15 * 0.5 * 255 = 19.1, cut to 19, which is 0x13. Colour is fixed at
  // emission, so streaks already falling don't change.
  rain.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(rain.GetAlpha(), 0.15f);
  rain.Update(0.1f, nullptr);
  ASSERT_EQ(rain.GetSystem()->GetCountLive(), 2);
  EXPECT_EQ(rain.GetSystem()->GetParticle(0)->Color, 0x26FFFFFFu) << "the first streak keeps its alpha";
  EXPECT_EQ(rain.GetSystem()->GetLastParticle()->Color, 0x13FFFFFFu);

  ASSERT_EQ(m_render->BeginRender(), 1);
  // Both streaks go out in one call: a triangle list (type 4) from vertex 0 with four triangles,
  // two for each streak.
  const int draws = CountCalls("DrawPrimitive(4, 0, 4)");
  rain.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive(4, 0, 4)"), draws + 1);
  EXPECT_EQ(m_render->EndRender(), 1);
}

// Bad settings don't fail the load: both Load calls answer as they do for good rain, and the
// missing pool is the sign that nothing will fall.
TEST_F(RainLeavesTest, RainThatCannotBeMadeEmitsNothing) {
  struct SCase {
    std::string attributes;
    std::string logged;
  };
  const SCase cases[] = {
      {"Texture=\"streak.tga\" dt=\"0\"", "must be positive: no rain"},
      {"Texture=\"streak.tga\" dt=\"-1\"", "must be positive: no rain"},
      {"Texture=\"streak.tga\" T=\"0\"", "must be positive: no rain"},
      {"Texture=\"" + std::string(120, 'a') + ".tga\"", "No find texture for PointsSystem"},
      {"", "No find texture for PointsSystem"},
  };
  for (const SCase& c : cases) {
    // The log keeps the lines of earlier cases, and several cases share a text, so each case
    // compares with the count before it. One line more after ten updates shows that the message
    // isn't repeated every frame.
    const int before = LogCount(c.logged);
    CRORain rain;
    ASSERT_EQ(LoadFrom(rain, c.attributes), 0);
    EXPECT_EQ(rain.Load(0u), 1);
    EXPECT_EQ(rain.GetSystem(), nullptr) << c.attributes;
    for (int frame = 0; frame < 10; ++frame) rain.Update(0.1f, nullptr);
    EXPECT_EQ(LogCount(c.logged), before + 1) << c.attributes << "\n" << Log();
    ASSERT_EQ(m_render->BeginRender(), 1);
    const int draws = CountCalls("DrawPrimitive");
    rain.Render();
    EXPECT_EQ(CountCalls("DrawPrimitive"), draws);
    EXPECT_EQ(m_render->EndRender(), 1);
  }
}

TEST_F(RainLeavesTest, ATinyPeriodFillsThePoolWithoutEmittingWithoutEnd) {
  CRORain rain;
  ASSERT_EQ(LoadFrom(rain, "Texture=\"streak.tga\" T=\"10\" dt=\"0.0000001\"", 0x10000), 0);
  EXPECT_EQ(rain.GetInfo().MaxCount, 10000);
  EXPECT_EQ(LogCount("cut to 10000"), 1) << Log();
  ASSERT_NE(rain.GetSystem(), nullptr);
  moru_test::CScriptedRandom scripted({16000});
  rain.Update(1.0f, nullptr);  // ten million periods
  EXPECT_EQ(rain.GetSystem()->GetCountLive(), 10000);
  // Two draws a streak for a full pool, with room for 16 streaks more. Emission has to stop when
  // the pool is full; drawing for all ten million periods would go far past this bound.
  EXPECT_LE(scripted.Taken(), 2 * (10000 + 16));
  // Less than one period may remain, so the periods that found no room are dropped and not carried
  // into the next frame.
  EXPECT_LT(rain.GetEmitTime(), 0.0000001f);
}

TEST_F(RainLeavesTest, LeafDefaultsFallAtOneSpeedWithinTheirCone) {
  CROListopad leaves;
  ASSERT_EQ(LoadLeaves(leaves, "M1=\"Float\" M2=\"Cornered\" Num=\"40\""), 0) << Log();
  EXPECT_EQ(leaves.GetCountModels(), 2);
  ASSERT_EQ(leaves.GetCountLeaves(), 40);
  // The limits fit a speed of 100 turned half a radian to either side of straight down: 100 *
  // sin(0.5) = 47.94 sideways and 100 * cos(0.5) = 87.76 down. Leaves differ in the sideways part
  // alone, so their lives are equal: 868 / 87.758 is about 9.89 s.
  EXPECT_NEAR(leaves.GetVelocityA().x, -47.94f, 0.01f);
  EXPECT_NEAR(leaves.GetVelocityB().x, 47.94f, 0.01f);
  for (int i = 0; i < 40; ++i) {
    const SListopadLeaf& leaf = leaves.GetLeaf(i);
    EXPECT_NEAR(leaf.Velocity.z, -87.76f, 0.01f) << i;
    EXPECT_LE(std::fabs(leaf.Velocity.x), 47.95f) << i;
    EXPECT_NEAR(leaf.LifeTime, 868.0f / 87.758f, 0.01f) << i;
    // Leaves made by the load may start part of the way through their lives, so the test can check
    // just the range of the age.
    EXPECT_TRUE(leaf.Age >= 0.0f && leaf.Age <= leaf.LifeTime) << i;
  }
}

TEST_F(RainLeavesTest, ALeafEntersOnTheSideItMovesAwayFrom) {
  // Draws of one reset: scale twice, model, radius, swing, turn, frequency, its sign, the
  // velocity's r, the entry's r, the start's r (no age draw).
  struct SCase {
    std::string attributes;
    int velocity, entry, start;
    Vec3 expected;
    float lifeTime;
  };
  // Velocity runs from B at draw 0 to A at 32767, so 16384 is almost straight down. The start draw
  // runs from the high end of the edge to the low one: on a side edge half of it gives z = 484 -
  // 384 = 100. Crossing sideways covers 1124 units, from 562 to -562, hence 11.24 s at speed 100;
  // rising or falling covers 868.
  const SCase cases[] = {
      {"", 16384, 16383, 32767, {-512, 0, 534}, 868.0f / 87.758f},     // top edge
      {"", 32767, 0, 16383, {562, 0, 100}, 868.0f / 87.758f},          // moving left: the right edge
      {"", 0, 0, 16383, {-562, 0, 100}, 868.0f / 87.758f},             // moving right: the left edge
      {"vx=\"-100\" vy=\"0\" dAngle=\"0\"", 0, 0, 0, {562, 0, 484}, 1124.0f / 100.0f},  // sideways
      {"vx=\"0\" vy=\"100\" dAngle=\"0\"", 0, 32767, 0, {512, 0, -534}, 868.0f / 100.0f},  // rising
  };
  for (const SCase& c : cases) {
    CROListopad leaves;
    ASSERT_EQ(LoadLeaves(leaves, "M1=\"Float\" Num=\"1\" " + c.attributes), 0) << Log();
    // Scripted after the load, whose own draws would otherwise use up the values. The order must
    // match the order in which ResetLeaf draws.
    moru_test::CScriptedRandom scripted({0, 0, 0, 0, 0, 0, 0, 1, c.velocity, c.entry, c.start});
    leaves.ResetLeaf(0, false);
    const SListopadLeaf& leaf = leaves.GetLeaf(0);
    EXPECT_NEAR(leaf.Start.x, c.expected.x, 0.1f) << c.attributes << " " << c.velocity;
    EXPECT_NEAR(leaf.Start.z, c.expected.z, 0.1f) << c.attributes << " " << c.velocity;
    EXPECT_NEAR(leaf.LifeTime, c.lifeTime, 0.01f);
    EXPECT_EQ(leaf.Age, 0.0f);
    EXPECT_FLOAT_EQ(leaf.Scale, 0.7f);
  }
}

TEST_F(RainLeavesTest, LeafAlphaDrawingAndTheDeviceLevelsThatStopThem) {
  CROListopad leaves;
  ASSERT_EQ(LoadLeaves(leaves, "M1=\"Float\" Num=\"3\" Alpha=\"0.8\""), 0) << Log();
  leaves.SetAlpha(0.5f);
  // The model gets the product of the loaded and the set alpha, 0.8 * 0.5 = 0.4, while the leaves'
  // own GetAlpha stays at 1.
  EXPECT_FLOAT_EQ(leaves.GetModel(0)->GetAlpha(), 0.4f);
  EXPECT_FLOAT_EQ(leaves.GetAlpha(), 1.0f);

  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The level is set on a global object, and the loop ends on 3, the level at which leaves run. At
  // 1 and 2 both the ageing and the drawing stop; at 3 each of the three leaves makes one draw.
  for (int level : {1, 2, 3}) {
    performance->SetPerformance(1, zelcore::EPerformanceOfTheDevice(level));
    const float age = leaves.GetLeaf(0).Age;
    const int draws = CountCalls("DrawPrimitive");
    leaves.Update(0.01f, nullptr);
    leaves.Render();
    const bool runs = level == 3;
    EXPECT_EQ(leaves.GetLeaf(0).Age != age, runs) << level;
    EXPECT_EQ(CountCalls("DrawPrimitive") - draws, runs ? 3 : 0) << level;
  }
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(RainLeavesTest, ElementsThatCannotMakeLeaves) {
  struct SCase {
    std::string attributes;
    HRESULT result;
    std::string logged;
    int leaves;
  };
  // A missing M1 fails even when M2 is given, and one model that can't be loaded fails the whole
  // load. A count of zero or less is a good load with no leaves, and a huge one is cut to 10000.
  const SCase cases[] = {
      {"Num=\"5\"", E_FAIL, "ROListopad no model M1", 0},
      {"M2=\"Float\"", E_FAIL, "ROListopad no model M1", 0},
      {"M1=\"Float\" M2=\"Missing\"", E_FAIL, "ROListopad failed load model Missing", 0},
      {"M1=\"Float\" Num=\"0\"", 0, "", 0},
      {"M1=\"Float\" Num=\"-4\"", 0, "", 0},
      {"M1=\"Float\" Num=\"2000000000\"", 0, "ROListopad Num 2000000000 cut to 10000", 10000},
  };
  for (const SCase& c : cases) {
    const int before = c.logged.empty() ? 0 : LogCount(c.logged);
    CROListopad leaves;
    EXPECT_EQ(LoadLeaves(leaves, c.attributes), c.result) << c.attributes;
    EXPECT_EQ(leaves.GetCountLeaves(), c.leaves) << c.attributes;
    if (!c.logged.empty()) {
      EXPECT_EQ(LogCount(c.logged), before + 1) << Log();
    }
    // Nothing is compared here: an object left without leaves or models, also after a failed load,
    // has to get through a frame.
    leaves.Update(0.1f, nullptr);
    leaves.Render();
  }
}
