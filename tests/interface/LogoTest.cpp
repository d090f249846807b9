// The logo splash on the recording device: the images a folder gives, the phases and their
// opacity on the vertex colours, a click that skips, a zero fade-in, and what Init needs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InterfaceFixture.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "interface/BaseLoadProgress.h"
#include "interface/BaseLogoApp.h"
#include "support/RenderSettingsFixture.h"

namespace {

class LogoTest : public interface_test::CInterfaceTest {
 protected:
  void SetUp() override {
    CInterfaceTest::SetUp();
    ASSERT_TRUE(StartRecording());
    MakePicture("logos/Logo001.jpg", "-size 64x32 xc:red");
    m_folder = moru_test::Wide(*m_pictures / "logos");
  }
  uint32_t QuadAlpha(const CBaseLogoApp& logo) const { return logo.GetQuad()[0].color >> 24; }
  std::wstring m_folder;
};

TEST_F(LogoTest, TheImagesEndAtTheFirstMissingIndex) {
  MakePicture("logos/Logo002.tga", "-size 20x10 xc:blue -type TrueColorAlpha");
  MakePicture("logos/Logo004.jpg", "-size 20x10 xc:green");
  CBaseLogoApp logo(0.5f, 2.0f, 0.5f, false);
  ASSERT_TRUE(logo.Init(nullptr, m_folder.c_str())) << Log();
  EXPECT_EQ(logo.GetImageCount(), 2u);
  // The quad of the first image: centred, one unit a pixel, u and v to the image's edge.
  const SLogoVertex* quad = logo.GetQuad();
  EXPECT_FLOAT_EQ(quad[0].x, -32.0f);
  EXPECT_FLOAT_EQ(quad[0].z, -16.0f);
  EXPECT_FLOAT_EQ(quad[3].x, 32.0f);
  EXPECT_FLOAT_EQ(quad[3].z, 16.0f);
  EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
  EXPECT_FLOAT_EQ(quad[0].v, 1.0f);
  EXPECT_FLOAT_EQ(quad[2].u, 0.0f);
  EXPECT_FLOAT_EQ(quad[2].v, 0.0f);

  // A folder without images falls back; a fallback is not searched when the folder gave some.
  CBaseLogoApp fallback(0.5f, 2.0f, 0.5f, false);
  const std::wstring empty = moru_test::Wide(*m_pictures / "none");
  ASSERT_TRUE(fallback.Init(m_folder.c_str(), empty.c_str()));
  EXPECT_EQ(fallback.GetImageCount(), 2u);
  CBaseLogoApp none(0.5f, 2.0f, 0.5f, false);
  ASSERT_TRUE(none.Init(nullptr, empty.c_str())) << "no image is no failure";
  EXPECT_FALSE(none.Update(0.1f));
  EXPECT_FALSE(none.Render());
}

TEST_F(LogoTest, OneImageLastsThreeSecondsWithSquaredFades) {
  CBaseLogoApp logo(0.5f, 2.0f, 0.5f, false);
  ASSERT_TRUE(logo.Init(nullptr, m_folder.c_str()));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_FADE_IN);
  ASSERT_TRUE(logo.Update(0.25f));
  EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.25f) << "halfway in";
  EXPECT_EQ(QuadAlpha(logo), 63u);
  EXPECT_EQ(logo.GetQuad()[0].color & 0xFFFFFFu, 0xFFFFFFu);
  ASSERT_TRUE(logo.Update(0.25f));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_VISIBLE);
  EXPECT_FLOAT_EQ(logo.GetAlpha(), 1.0f);
  // The visible phase started in the same call and got the same quarter second.
  EXPECT_FLOAT_EQ(logo.GetTime(), 0.25f);
  ASSERT_TRUE(logo.Update(1.5f));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_VISIBLE);
  EXPECT_FLOAT_EQ(logo.GetTime(), 1.75f);
  // The fade-out begins in this call with the same quarter second: halfway out.
  ASSERT_TRUE(logo.Update(0.25f));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_FADE_OUT);
  EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.75f);
  EXPECT_EQ(QuadAlpha(logo), 191u);

  // In steps of 1/64 s the image ends as its third second runs out (each phase that begins
  // takes the step that ended the previous one).
  CBaseLogoApp timed(0.5f, 2.0f, 0.5f, false);
  ASSERT_TRUE(timed.Init(nullptr, m_folder.c_str()));
  const float step = 1.0f / 64.0f;
  int steps = 0;
  while (timed.Update(step) && steps < 1000) ++steps;
  EXPECT_NEAR((steps + 1) * step, 3.0f, 2.5f * step);
  EXPECT_EQ(timed.GetIndex(), 1);
}

TEST_F(LogoTest, AClickSkipsOnlyWhenAllowedAndNotWhileFadingOut) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  CBaseLogoApp logo(0.5f, 2.0f, 0.5f, true);
  ASSERT_TRUE(logo.Init(nullptr, m_folder.c_str()));
  logo.Update(0.1f);
  mouse->SetStateButton(0, 1, true);
  ASSERT_TRUE(logo.Update(0.0f));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_FADE_OUT);
  EXPECT_FLOAT_EQ(logo.GetAlpha(), 1.0f);
  logo.Update(0.25f);
  EXPECT_FLOAT_EQ(logo.GetTime(), 0.25f) << "a click while fading out changes nothing";

  CBaseLogoApp locked(0.5f, 2.0f, 0.5f, false);
  ASSERT_TRUE(locked.Init(nullptr, m_folder.c_str()));
  locked.Update(0.1f);
  EXPECT_EQ(locked.GetPhase(), CBaseLogoApp::PHASE_FADE_IN);

  // From the configuration only Skip 1 allows it.
  m_clock.Advance(0.0);
  moru_test::WriteFile(*m_pictures / "Data/Interface/LoadProgress.xml", "<Models/>");
  for (int skip : {0, 1, 2}) {
    SCOPED_TRACE(skip);
    CBaseLoadProgress screen(m_host);
    const SLogoSettings settings{0.5f, 2.0f, 0.5f, skip};
    ASSERT_TRUE(screen.Start(nullptr, m_folder.c_str(), &settings));
    ASSERT_NE(screen.GetLogo(), nullptr);
    EXPECT_EQ(screen.GetLogo()->IsSkipAllowed(), skip == 1);
  }
  CBaseLoadProgress noConfig(m_host);
  ASSERT_TRUE(noConfig.Start(nullptr, m_folder.c_str(), nullptr));
  EXPECT_EQ(noConfig.GetLogo(), nullptr) << "no configuration, no logo";
}

// The starter pack's logos and their timing (its config_pc.xml) as a player meets them: a click
// in the first frame of each starts its fade-out, so the sequence ends after the fade-out times,
// within a frame each, whatever the frame time.
TEST_F(LogoTest, TheStarterPackLogosEndAfterTheirFadeOutsWhenEachIsClickedAtOnce) {
  ASSERT_TRUE(moru_test::UseStarterPack());
  zelxml::TiXmlDocument config;
  ASSERT_TRUE(config.LoadFile(moru_test::Wide(moru_test::SourceDir() + "/data/DataUnpack/config_pc.xml")));
  const zelxml::TiXmlElement* root = config.FirstChildElementUpper("Config");
  ASSERT_NE(root, nullptr);
  const zelxml::TiXmlElement* timing = root->FirstChildElementUpper("Logo");
  ASSERT_NE(timing, nullptr);
  auto value = [&](const char* name) {
    const zelxml::TiXmlAttribute* a = timing->FindAttributeUpper(name);
    return a ? a->FloatValue() : -1.0f;
  };
  const float fadeIn = value("TimePlus"), visible = value("TimeVisible"), fadeOut = value("TimeMinus");
  ASSERT_GE(fadeOut, 0.0f);
  EXPECT_EQ(value("Skip"), 1.0f) << "a click skips";
  EXPECT_LE(fadeIn + visible + fadeOut, 1.0f) << "short logos";

  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  for (const double frame : {1.0 / 60.0, 1.0 / 30.0, 0.05, 0.1}) {
    SCOPED_TRACE(frame);
    CBaseLogoApp logo(fadeIn, visible, fadeOut, true);
    ASSERT_TRUE(logo.Init(nullptr, L"DataUnpack/Logo")) << Log();
    ASSERT_EQ(logo.GetImageCount(), 2u);
    const double begin = m_clock.Now();
    int shown = -1;
    bool running = true;
    for (int frames = 0; running && frames < 1000; ++frames) {
      const bool first = logo.GetIndex() != shown;
      shown = logo.GetIndex();
      mouse->SetStateButton(0, 1, first);
      m_clock.Advance(frame);
      running = logo.Update(float(frame));
    }
    mouse->SetStateButton(0, 1, false);
    const double took = m_clock.Now() - begin;
    EXPECT_FALSE(running);
    EXPECT_GE(took, 2 * fadeOut - 1e-6);
    EXPECT_LT(took, 2 * (fadeOut + frame) + 1e-6);
  }
}

TEST_F(LogoTest, ZeroPhaseTimesEndThePhasesAtOnce) {
  CBaseLogoApp logo(0.0f, 1.0f, 0.0f, false);
  ASSERT_TRUE(logo.Init(nullptr, m_folder.c_str()));
  ASSERT_TRUE(logo.Update(0.0f));
  EXPECT_EQ(logo.GetPhase(), CBaseLogoApp::PHASE_VISIBLE);
  EXPECT_FLOAT_EQ(logo.GetAlpha(), 1.0f);
  EXPECT_TRUE(std::isfinite(logo.GetAlpha()));
  EXPECT_FALSE(logo.Update(1.0f)) << "visible for a second, then out at once";
}

TEST_F(LogoTest, InitNeedsTheLogoRenderSettings) {
  ASSERT_TRUE(SUCCEEDED(m_render->LoadRenderSettingsFromXml(
      moru_test::Wide(moru_test::WriteRenderSettingsFixture(*m_pictures / "xml")).c_str(), true)));
  CBaseLogoApp logo(0.5f, 2.0f, 0.5f, false);
  EXPECT_FALSE(logo.Init(nullptr, m_folder.c_str()));
  EXPECT_EQ(LogCount("CBaseLogoApp. No find render setings MT_TEXTURE_ALPHA_LOGO"), 1) << Log();
}

}  // namespace
