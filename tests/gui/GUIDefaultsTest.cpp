// The GUI's shared settings: interface scale factors copied from the render system, the default
// font and text descriptions and their readers.
#include <gtest/gtest.h>

#include <string>

#include "core/PathRules.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "render/RenderSystemFixture.h"
#include "support/TestSupport.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/InitInfoText.h"

namespace {

using zelgame::SInitInfoFont;
using zelgame::SInitInfoText;

class GUIDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { Restore(); }
  void TearDown() override { Restore(); }
  // The default font and text are shared by the whole process, so they go back to their types'
  // values before and after each test. The scale factors and the label rectangle flag are not
  // covered.
  static void Restore() {
    zelgame::GetDefInitFont()->Reset();
    *zelgame::GetDefInitText() = SInitInfoText();
  }
  // The returned element belongs to m_doc and is valid only until the next call, which clears the
  // document.
  const zelxml::TiXmlElement* Parse(const std::string& xml) {
    m_doc.Clear();  // a parse adds to what the document holds
    m_doc.Parse(xml.c_str());
    return m_doc.RootElement();
  }
  zelxml::TiXmlDocument m_doc;
};

// Each test runs in a process of its own, so this one sees the library as loaded.
TEST_F(GUIDefaultsTest, ScaleFactorsAreOneUntilCalculated) {
  EXPECT_FLOAT_EQ(zelgame::GetKW(), 1.0f);
  EXPECT_FLOAT_EQ(zelgame::GetKH(), 1.0f);
  EXPECT_FALSE(zelgame::GetRenderRectTextLabel());
  zelgame::SetRenderRectTextLabel(true);
  EXPECT_TRUE(zelgame::GetRenderRectTextLabel());
  // Put back by hand, because Restore does not touch this flag.
  zelgame::SetRenderRectTextLabel(false);
}

class GUIScaleTest : public moru_test::CRenderSystemTest {};

TEST_F(GUIScaleTest, ScaleFactorsAreTheRenderSystemsAfterCalculating) {
  ASSERT_TRUE(InitRecording(1366, 900));
  // The factors are the screen size over the interface size: 1366 / 683 = 2 and 900 / 300 = 3.
  m_render->Set2DOrthoInfo(683.0f, 300.0f);
  zelgame::CalculateInterfaceKoef();
  EXPECT_FLOAT_EQ(zelgame::GetKW(), 2.0f);
  EXPECT_FLOAT_EQ(zelgame::GetKH(), 3.0f);
  // The stored factors, not the render system's current ones.
  m_render->Set2DOrthoInfo(1366.0f, 900.0f);
  // This updates the render system's own factor to 1366 / 1366 = 1. The GUI keeps 2 until its own
  // CalculateInterfaceKoef runs again.
  m_render->CalculateInterfaceKoef();
  EXPECT_FLOAT_EQ(m_render->GetKW(), 1.0f);
  EXPECT_FLOAT_EQ(zelgame::GetKW(), 2.0f);
}

TEST_F(GUIDefaultsTest, DefaultFontIsReadFromTheTypesDefaults) {
  // The reader writes into this same object, so the reference shows the result. The fields get
  // unusual values first, so that each one left untouched would be noticed.
  SInitInfoFont& def = *zelgame::GetDefInitFont();
  zel::CopyWideString(def.Name, 100, L"Old");
  zel::CopyWideString(def.RenderName, 100, L"RS_OLD");
  def.IntervalX = 5;
  def.MaxChar = 9;
  def.Bold = 0;
  def.CountLanguage = 2;
  // The single Scale attribute fills both axes. What the element does not give returns to the
  // type's defaults, not to the old values set above.
  zelgame::LoadDefaultInitFont(Parse(R"(<DefaultFont Scale="2"/>)"));
  const SInitInfoFont fresh;
  EXPECT_FLOAT_EQ(def.ScaleX, 2.0f);
  EXPECT_FLOAT_EQ(def.ScaleY, 2.0f);
  EXPECT_STREQ(def.Name, L"");
  EXPECT_STREQ(def.RenderName, fresh.RenderName);
  EXPECT_STREQ(def.RenderNameEffect, fresh.RenderNameEffect);
  EXPECT_EQ(def.IntervalX, 0);
  EXPECT_EQ(def.MaxChar, 100u);
  EXPECT_EQ(def.Bold, 1);
  EXPECT_EQ(def.ScaleRaster, 1);
  EXPECT_EQ(def.CountLanguage, 0);

  // A null element changes nothing: the scale stays 2 instead of being reset.
  zelgame::LoadDefaultInitFont(nullptr);
  EXPECT_FLOAT_EQ(def.ScaleX, 2.0f);
}

TEST_F(GUIDefaultsTest, FontReaderKeepsNineteenLanguagesAndScaleWins) {
  // Attribute names match in any case. SCALE sets both axes to 3 and replaces the 2 from scalex,
  // and the hexadecimal 0x20 is read as 32.
  std::string xml = R"(<F Name="Sans" scalex="2" SCALE="3" MaxChar="0x20" RenderName="RS_A" Dynamic="1">)";
  // Each language carries its own index as IntervalY. Of the 25 given, 0 to 18 are kept, so the
  // last entry must hold 18.
  for (int i = 0; i < 25; ++i) xml += "<language Name=\"L" + std::to_string(i) + "\" IntervalY=\"" + std::to_string(i) + "\"/>";
  xml += "</F>";
  SInitInfoFont info;
  zelgame::LoadDefaultInitFontInfo(&info, Parse(xml));
  EXPECT_STREQ(info.Name, L"Sans");
  EXPECT_FLOAT_EQ(info.ScaleX, 3.0f);
  EXPECT_FLOAT_EQ(info.ScaleY, 3.0f);
  EXPECT_EQ(info.MaxChar, 32u);
  EXPECT_STREQ(info.RenderName, L"RS_A");
  EXPECT_EQ(info.Dynamic, 1);
  ASSERT_EQ(info.CountLanguage, 19);
  EXPECT_EQ(info.Languages[18].IntervalY, 18);
  // Not from the engine's default font: the reader starts from the type's values.
  zelgame::GetDefInitFont()->IntervalX = 7;
  // The same object is read into again, so the 19 languages from the first read must be gone as
  // well.
  zelgame::LoadDefaultInitFontInfo(&info, Parse(R"(<F/>)"));
  EXPECT_EQ(info.IntervalX, 0);
  EXPECT_EQ(info.CountLanguage, 0);
  // Either pointer may be null. There is no result to compare, so the calls pass by returning.
  zelgame::LoadDefaultInitFontInfo(&info, nullptr);
  zelgame::LoadDefaultInitFontInfo(nullptr, Parse(R"(<F/>)"));
}

TEST_F(GUIDefaultsTest, DefaultTextKeepsWhatIsNotGivenAndAlwaysSetsTheAlignment) {
  SInitInfoText& def = *zelgame::GetDefInitText();
  def.Effect = 3;
  def.Color = 0xFF112233u;
  def.ColorEffect = 0xFF445566u;
  def.fEraseRect = 1;
  // The type's alignment is 5. Starting from 0 shows that an element without orientation
  // attributes still writes it, while the other fields keep their values.
  def.Orientation = 0;
  def.fPerenos = 2;
  zelgame::LoadDefaultInitText(Parse(R"(<DefaultText/>)"));
  EXPECT_EQ(def.Effect, 3u);
  EXPECT_EQ(def.Color, 0xFF112233u);
  EXPECT_EQ(def.ColorEffect, 0xFF445566u);
  EXPECT_EQ(def.fEraseRect, 1);
  EXPECT_EQ(def.Orientation, 5u);
  EXPECT_EQ(def.fPerenos, 2);

  zelgame::LoadDefaultInitText(Parse(R"(<DefaultText Color="0xFF00FF00" effect="1" fEraseRect="0" VOrientation="TOP" HOrientation="LEFT" fPerenos="0"/>)"));
  EXPECT_EQ(def.Color, 0xFF00FF00u);
  EXPECT_EQ(def.Effect, 1u);
  EXPECT_EQ(def.fEraseRect, 0);
  EXPECT_EQ(def.Orientation, 0u);
  EXPECT_EQ(def.fPerenos, 2);  // not one of the attributes the default text reads

  // A control's text without Color now takes the default's.
  zelxml::TiXmlDocument doc;
  doc.Parse(R"(<Text Effect="2"/>)");
  SInitInfoText text;
  // The colour comes from the default text but the alignment does not: the default holds 0 by now
  // and this text still gets 5.
  EXPECT_EQ(zelgame::LoadInitInfoText(text, doc.RootElement(), L"", L""), 1);
  EXPECT_EQ(text.Color, 0xFF00FF00u);
  EXPECT_EQ(text.Effect, 2u);
  EXPECT_EQ(text.Orientation, 5u);
}

TEST_F(GUIDefaultsTest, TheStarterConfigurationsDefaultsRead) {
  zelxml::TiXmlDocument config;
  // This is the project's real configuration in the source tree, so editing its default font or
  // text there can require a change here.
  ASSERT_TRUE(config.LoadFile(moru_test::SourceDir() + "/data/DataUnpack/config.xml"));
  const zelxml::TiXmlElement* root = config.RootElement();
  ASSERT_NE(root, nullptr);
  const zelxml::TiXmlElement* fonts = root->FirstChildElementUpper("DefFonts");
  const zelxml::TiXmlElement* text = root->FirstChildElementUpper("Text");
  ASSERT_TRUE(fonts && text);
  zelgame::LoadDefaultInitFont(fonts->FirstChildElementUpper("DefaultInit"));
  zelgame::LoadDefaultInitText(text->FirstChildElementUpper("DefaultInit"));
  const SInitInfoFont& font = *zelgame::GetDefInitFont();
  EXPECT_STREQ(font.RenderName, L"RS_FONTRENDER");
  // The type's own MaxChar is 100, so 256 shows that the element was found and read. A null
  // element would have left the font untouched.
  EXPECT_EQ(font.MaxChar, 256u);
  EXPECT_EQ(font.Dynamic, 1);
  const SInitInfoText& t = *zelgame::GetDefInitText();
  EXPECT_EQ(t.Color, 0xFFFFFFFFu);
  EXPECT_EQ(t.ColorEffect, 0xFF000000u);
  EXPECT_EQ(t.Orientation, 5u);
}

}  // namespace
