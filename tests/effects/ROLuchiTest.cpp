// The light rays on the recording device, scripted random: the drift from 0 to its first target
// and on within its range, the overlay times following the main ones, the two passes and their
// alpha factor.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ROLuchi.h"

namespace {

const char kRays[] = "kind ZELM\nmodel Rays\nsubmesh\n  quad 0 20 20 0 0\n";

class ROLuchiTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("rays.zelm", kRays);
  }
  HRESULT LoadFrom(CROLuchi& rays, const std::string& attributes) {
    zelxml::TiXmlDocument document;
    document.Parse(("<P NameModel='Rays' " + attributes + "/>").c_str());
    return rays.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  std::wstring m_file;
};

TEST_F(ROLuchiTest, TheOpacityFadesInFromZeroThenDriftsWithinItsRange) {
  // Every draw 0.5: steps of 1.5 s, targets 0.4.
  moru_test::CScriptedRandom random({16384});
  CROLuchi rays;
  ASSERT_EQ(LoadFrom(rays, ""), 0);
  EXPECT_EQ(rays.GetCurrentAlpha(), 0.0f) << "the cursor's end values";
  EXPECT_EQ(rays.GetCurrentOverlayAlpha(), 0.0f);
  // The first update crosses the cursor's first end, at 0, and starts the first step.
  rays.Update(0.1f, nullptr);
  EXPECT_EQ(rays.GetCurrentAlpha(), 0.0f);
  rays.Update(0.75f, nullptr);
  EXPECT_NEAR(rays.GetCurrentAlpha(), 0.2f, 1e-3f) << "half way from 0 to the first target";
  for (int i = 0; i < 40; ++i) {
    rays.Update(0.1f, nullptr);
    EXPECT_GE(rays.GetCurrentAlpha(), 0.1f - 1e-4f);
    EXPECT_LE(rays.GetCurrentAlpha(), 0.7f + 1e-4f);
  }
  // No overlay with the defaults: the overlay drift stays at 0.
  EXPECT_LE(rays.GetCurrentOverlayAlpha(), 0.01f);
  const int draws = CountCalls("DrawPrimitive");
  rays.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 1);
}

TEST_F(ROLuchiTest, OverlayTimesFollowTheMainOnesUnlessGivenAndTheFactorHalvesBothPasses) {
  CROLuchi follows;
  ASSERT_EQ(LoadFrom(follows, "Time1='3'"), 0);
  EXPECT_FLOAT_EQ(follows.GetTime1Overlay(), 3.0f);
  CROLuchi own;
  ASSERT_EQ(LoadFrom(own, "Time1='3' Time1Overlay='0.5'"), 0);
  EXPECT_FLOAT_EQ(own.GetTime1Overlay(), 0.5f);

  moru_test::CScriptedRandom random({0});
  CROLuchi both;
  ASSERT_EQ(LoadFrom(both, "Alpha1='0.6' Alpha2='0.6' Alpha1Overlay='0.4' Alpha2Overlay='0.4' Time1='1' Time2='1'"), 0);
  for (int i = 0; i < 3; ++i) both.Update(1.0f, nullptr);
  both.Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(both.GetCurrentAlpha(), 0.6f) << "risen to the one value, staying";
  EXPECT_FLOAT_EQ(both.GetCurrentOverlayAlpha(), 0.4f);
  both.SetAlpha(0.5f);
  const size_t before = size_t(CountCalls("SetMaterial("));
  const int draws = CountCalls("DrawPrimitive");
  both.Render();
  EXPECT_EQ(CountCalls("DrawPrimitive"), draws + 2) << "the overlay pass and the main pass";
  EXPECT_GT(size_t(CountCalls("SetMaterial(")), before);
  EXPECT_GE(CountCalls("SetMaterial(D 1 1 1 0.3"), 1) << "the main pass at 0.6 times 0.5";
}

}  // namespace
