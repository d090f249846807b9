// Fonts created from their XML descriptions on the OpenGL device, with a font made by the font
// tool: render settings by name (the default description's when the element names none),
// scales, intervals and per-language values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "font/FontFixture.h"
#include "gui/GUIDefaults.h"
#include "render/RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoReaders.h"

namespace {

// Creates a CFont from an XML element on a real OpenGL device and reads the result back through
// the font's getters. Each test first requires the device, then calls Prepare, which loads the
// render settings and registers the tool-made font with the render system, and then creates the
// font. SetUp points the file system at a scratch directory, where Prepare writes the settings
// file. The default font description is global to the process, so a test may change it before
// creating a font and TearDown must reset it.
class InitFontFromElementTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>("initfont");
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    ASSERT_NE(fs, nullptr);
    fs->SetRootAppPath(moru_test::Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
  }
  void TearDown() override {
    // The font is released before the base teardown, while the render system it was created from
    // is still there.
    m_font.Release(0);
    // Without this reset, a shadow setting written by one test would reach fonts created in the
    // next.
    zelgame::GetDefInitFont()->Reset();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  void Prepare() {
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    const moru_test::SToolFont& tool = moru_test::ToolFont();
    ASSERT_FALSE(tool.xml.empty());
    // Registers the font under the language "en"; the descriptions made by Create find it
    // afterwards by its name.
    ASSERT_EQ(m_render->AddResourceFont(moru_test::Wide(tool.tga).c_str(), moru_test::Wide(tool.xml).c_str(), L"en",
                                        1.0f, 0x10000),
              S_OK)
        << Log();
  }
  // The tool font's name is filled in here, so callers pass just the further attributes and the
  // Language children.
  int Create(const std::string& attributes, const std::string& body = "") {
    zelxml::TiXmlDocument doc;
    doc.Parse(("<Font Name=\"" + moru_test::ToolFont().name + "\" " + attributes + ">" + body + "</Font>").c_str());
    return zelgame::InitFontFromElement(m_font, doc.RootElement(), 1);
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  zelcore::CFont m_font;
};

TEST_F(InitFontFromElementTest, NamedFontTakesTheDefaultsRenderSettingsAndItsLanguageValues) {
  MORU_REQUIRE_GL(64, 48);
  Prepare();
  const int fontSettings = m_render->GetRenderSettingsID(L"RS_FONTRENDER");
  // A failed lookup must stop the test here, or the comparisons below could match on two equally
  // invalid ids.
  ASSERT_GE(fontSettings, 0);
  ASSERT_EQ(Create(R"(ScaleX="1.5" ScaleY="0.75" IntervalX="3" IntervalY="-2" ScaleRaster="0" EnableRTLWriting="1")",
                   R"(<Language Name="en" Scale="1.25" IntervalX="4" IntervalY="5"/><Language Name="ru" Scale="0.5"/>)"),
            1)
      << Log();
  EXPECT_FALSE(m_font.Empty());
  // The element names no render settings, so text, shadow and effect all take RS_FONTRENDER from
  // the default description.
  EXPECT_EQ(m_font.GetRenderSettingsID(), fontSettings);
  EXPECT_EQ(m_font.GetShadowRenderSettingsID(), fontSettings);
  EXPECT_EQ(m_font.GetEffectRenderSettingsID(), fontSettings);
  EXPECT_FLOAT_EQ(m_font.GetScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(m_font.GetScaleY(), 0.75f);
  EXPECT_EQ(m_font.GetIntervalX(), 3);
  EXPECT_EQ(m_font.GetIntervalY(), -2);
  EXPECT_EQ(m_font.GetScaleRaster(), 0);
  EXPECT_EQ(m_font.GetEnableRTLWriting(), 1);
  // Language values are kept beside the general ones: "en" reads 1.25 and 4 while ScaleX stays 1.5
  // and IntervalX stays 3.
  EXPECT_FLOAT_EQ(m_font.GetScaleLanguage(L"en"), 1.25f);
  EXPECT_EQ(m_font.GetIntervalXLanguage(L"en"), 4);
  EXPECT_EQ(m_font.GetIntervalYLanguage(L"en"), 5);
  EXPECT_FLOAT_EQ(m_font.GetScaleLanguage(L"ru"), 0.5f);
  // The "ru" child gives just a Scale, and its interval reads 0 instead of the font's general 3.
  EXPECT_EQ(m_font.GetIntervalXLanguage(L"ru"), 0);
}

TEST_F(InitFontFromElementTest, RenderSettingsComeFromTheDefaultDescriptionOrTheElement) {
  MORU_REQUIRE_GL(64, 48);
  Prepare();
  // Must be set before Create, which reads the default description for names the element leaves
  // out.
  zel::CopyWideString(zelgame::GetDefInitFont()->RenderNameShadow, 100, L"MT_RENDER_RECT");
  ASSERT_EQ(Create(R"(RenderNameEffect="MT_DIFFUSE_SOLID")"), 1) << Log();
  EXPECT_EQ(m_font.GetRenderSettingsID(), m_render->GetRenderSettingsID(L"RS_FONTRENDER"));
  EXPECT_EQ(m_font.GetShadowRenderSettingsID(), m_render->GetRenderSettingsID(L"MT_RENDER_RECT"));
  EXPECT_EQ(m_font.GetEffectRenderSettingsID(), m_render->GetRenderSettingsID(L"MT_DIFFUSE_SOLID"));
  // Guards against both names resolving to one id, which would let the checks above pass without
  // proving anything.
  EXPECT_NE(m_font.GetShadowRenderSettingsID(), m_font.GetRenderSettingsID());
}

TEST_F(InitFontFromElementTest, AFontTheManagerLacksIsNotCreated) {
  MORU_REQUIRE_GL(64, 48);
  Prepare();
  zelxml::TiXmlDocument doc;
  doc.Parse(R"(<Font Name="NoSuchFont"/>)");
  // Settings and the tool font are loaded, so the unknown name is the one reason for the 0.
  EXPECT_EQ(zelgame::InitFontFromElement(m_font, doc.RootElement(), 1), 0);
  EXPECT_TRUE(m_font.Empty());
}

}  // namespace
