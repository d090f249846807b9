// The scrolling label away from the pointer: its parts made by the form's load and replaced by a
// second one, the wide label's load name written into the description, the percent set by code,
// a load from its own file keeping the wide label's text, and a file that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUIScrollingLabel.h"
#include "gui/GUISlayder.h"

namespace {

class CLabel : public zelgame::CGUIScrollingLabel {
 public:
  float Scroll() const { return m_scroll; }
  float Range() const { return ScrollRange(); }
  const zelgame::CGUILabel* Wide() const { return m_wideLabel; }
  const zelgame::CGUISlayder* Slider() const { return m_slider; }
};

class GUIScrollingLabelTest : public moru_test::CHandFontTest {
 protected:
  // A label 40 wide and 25 high (two and a half lines of the hand font) with a wide label.
  static std::string Description(const std::string& text) {
    return "<ScrollingLabel LoadName=\"S\"><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"25\" right=\"40\""
           " bottom=\"0\"/></TriggerMouse></BaseProperty><Font Name=\"T\"/><Text fPerenos=\"1\" Value=\"" + text +
           "\"/><Additional><Slayder><Property PointMin=\"0\" PointMax=\"1\" OrientationX=\"0\"/></Slayder>"
           "<WideLabel LoadName=\"W\"/></Additional></ScrollingLabel>";
  }
  const std::wstring kLong = L"aaa bbb aa b aaaa bb a bbb aaa ab ab ab";
};

TEST_F(GUIScrollingLabelTest, PartsOfTheFormsLoadAndThePercentSetByCode) {
  zelxml::TiXmlDocument doc;
  doc.Parse(Description("a").c_str());
  CLabel label;
  ASSERT_EQ(label.Load(doc.RootElement(), L"", L"", L"", 0u), 0);
  const zelgame::CGUILabel* first = label.Wide();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(label.Slider(), nullptr);
  EXPECT_STREQ(first->GetText(), L"a");
  // The wide label's load name stays in the loaded document; the label keeps its own.
  EXPECT_STREQ(doc.RootElement()->AttributeUpper(L"LoadName"), L"W");
  EXPECT_EQ(label.GetLoadName(), L"S");
  EXPECT_EQ(first->GetLoadName(), L"W");

  // A text that fits: nothing to scroll, the percent stays.
  EXPECT_FALSE(label.IsScrollableLabel());
  label.SetPercentScroll(0.5f);
  EXPECT_FLOAT_EQ(label.GetPercentScroll(), 0.0f);
  label.ToTopText();
  // A taller one: the percent is limited to 0 to 1 and scrolls that far.
  label.SetText(kLong.c_str());
  EXPECT_STREQ(label.Wide()->GetText(), kLong.c_str());
  ASSERT_TRUE(label.IsScrollableLabel());
  EXPECT_GT(label.Range(), 0.0f);
  label.SetPercentScroll(1.5f);
  EXPECT_FLOAT_EQ(label.GetPercentScroll(), 1.0f);
  EXPECT_FLOAT_EQ(label.Scroll(), label.Range());
  label.SetPercentScroll(-1.0f);
  EXPECT_FLOAT_EQ(label.Scroll(), 0.0f);
  label.SetPercentScroll(0.5f);
  // A text that fits again puts the text back at its top.
  label.SetText(L"b");
  EXPECT_FLOAT_EQ(label.Scroll(), 0.0f);

  // A second load replaces the parts (the sanitizer sees the first ones freed).
  doc.Clear();
  doc.Parse(Description("c").c_str());
  ASSERT_EQ(label.Load(doc.RootElement(), L"", L"", L"", 0u), 0);
  ASSERT_NE(label.Wide(), nullptr);
  ASSERT_NE(label.Slider(), nullptr);
  EXPECT_STREQ(label.Wide()->GetText(), L"c");
  label.Release(0);
  EXPECT_NE(label.Wide(), nullptr);  // released, kept until deletion
}

TEST_F(GUIScrollingLabelTest, ItsOwnFileLoadsTheLabelPartAndKeepsTheWideLabel) {
  zelxml::TiXmlDocument doc;
  doc.Parse(Description("first").c_str());
  CLabel label;
  ASSERT_EQ(label.Load(doc.RootElement(), L"", L"", L"", 0u), 0);
  ASSERT_TRUE(moru_test::WriteFile(*m_files / "label.xml", Description("again")));
  const std::wstring file = moru_test::Wide(*m_files / "label.xml");
  ASSERT_EQ(label.Load(file.c_str(), 0u), 0);
  EXPECT_STREQ(label.GetText(), L"again");
  ASSERT_NE(label.Wide(), nullptr);
  EXPECT_STREQ(label.Wide()->GetText(), L"again");
  EXPECT_FALSE(label.IsScrollableLabel());

  EXPECT_EQ(label.Load(L"no/such/label.xml", 0u), E_FAIL);
  EXPECT_EQ(LogCount("No load xml file no/such/label.xml"), 1) << Log();
}

}  // namespace
