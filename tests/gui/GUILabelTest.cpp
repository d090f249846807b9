// The label: its text from the description or set by code in three forms, the alpha in the top
// byte of both colours, and the text rectangle taken from the trigger when none is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "font/FontFixture.h"
#include "render/RenderSystemFixture.h"
#include "scene/SceneModelFixture.h"

namespace {

using zelgame::CGUIBaseObject;
using zelgame::CGUILabel;

class GUILabelTest : public moru_test::CRenderSystemTest {
 protected:
  void LoadLabel(CGUILabel& label, const std::string& xml) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    ASSERT_EQ(label.Load(m_doc.RootElement(), 0u), 0);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUILabelTest, TextsSetByCodeAndFromTheDescription) {
  ASSERT_TRUE(InitRecording(320, 240));
  CGUILabel label;
  LoadLabel(label, "<Label><Text Value=\"shown\" NameText=\"ignored\"/></Label>");
  EXPECT_STREQ(label.GetText(), L"shown");
  const struct {
    int i;
    float f;
    bool isFloat;
    const wchar_t* expected;
  } cases[] = {{7, 0, false, L"7"}, {-12, 0, false, L"-12"}, {0, 2.5f, true, L"2.500000"}, {0, -0.25f, true, L"-0.250000"}};
  for (const auto& c : cases) {
    if (c.isFloat) label.SetText(c.f);
    else label.SetText(c.i);
    EXPECT_STREQ(label.GetText(), c.expected);
    EXPECT_STREQ(label.GetTextPerenos(), c.expected);
  }
  // Without a key, a language change keeps the text set by code.
  CGUILabel plain;
  LoadLabel(plain, "<Label><Text Value=\"v\"/></Label>");
  plain.SetText(L"by code");
  plain.ReLoadTexts();
  EXPECT_STREQ(plain.GetText(), L"by code");
}

TEST_F(GUILabelTest, AlphaGoesIntoTheTopByteOfBothColours) {
  ASSERT_TRUE(InitRecording(320, 240));
  CGUILabel label;
  LoadLabel(label, "<Label><Text Value=\"a\" Color=\"305419896\" ColorEffect=\"4278190335\"/></Label>");
  EXPECT_EQ(label.GetColorText(), 0xFF345678u);
  label.SetAlpha(0.5f);
  EXPECT_EQ(label.GetColorText(), 0x7F345678u);
  EXPECT_EQ(label.GetColorEffectText(), 0x7F0000FFu);
  label.SetAlpha(-1.0f);
  EXPECT_EQ(label.GetColorText(), 0x00345678u);
  label.SetAlpha(1.0f);
  label.SetMaxAlpha(0.25f);
  EXPECT_EQ(label.GetColorText() >> 24, 0x3Fu);
  EXPECT_EQ(zelgame::PackColorARGB(zelcore::SRGBColor(1.0f, -0.5f, 0.5f, 1.0f)), 0xFFFF007Fu);
}

TEST_F(GUILabelTest, WithoutARectTheTextTakesTheTriggersRectangle) {
  ASSERT_TRUE(InitRecording(320, 240));
  CGUILabel label;
  LoadLabel(label, "<Label><BaseProperty><TriggerMouse><Rect left=\"-2\" top=\"3\" right=\"4\" bottom=\"-1\"/>"
                   "</TriggerMouse></BaseProperty><Text Value=\"t\"/></Label>");
  const zelmath::Rect2<float> rect = label.GetTextRect(2, 0);
  EXPECT_FLOAT_EQ(rect.left, -2.0f);
  EXPECT_FLOAT_EQ(rect.top, 3.0f);
  EXPECT_FLOAT_EQ(rect.right, 4.0f);
  EXPECT_FLOAT_EQ(rect.bottom, -1.0f);
  // A given Rect wins; no trigger and no model leaves it empty.
  CGUILabel given;
  LoadLabel(given, "<Label><Text Value=\"t\"><Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"0\"/></Text></Label>");
  EXPECT_FLOAT_EQ(given.GetTextRect(2, 0).right, 3.0f);
  CGUILabel bare;
  LoadLabel(bare, "<Label LoadName=\"nothing\"><Text Value=\"t\"/></Label>");
  EXPECT_FLOAT_EQ(bare.GetTextRect(2, 0).width, 0.0f);
}

// Without a Rect and without a trigger, the text lies in the box of the trigger file's model
// named by the load name followed by "_T".
class GUILabelModelTest : public scene_test::CSceneModelTest {};

TEST_F(GUILabelModelTest, WithoutRectOrTriggerTheTextTakesTheBoxOfTheLoadNamesPickModel) {
  zelmodelfile::SModelFile picks;
  picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  picks.models.push_back(Triangles("L", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
  picks.models.push_back(Triangles("L_T", {{-1, 0, -2}, {5, 0, -2}, {5, 0, 3}, {-1, 0, -2}, {5, 0, 3}, {-1, 0, 3}}));
  const std::wstring file = WriteModel("labels.ZELT", picks);
  const std::string xml = "<Label LoadName=\"L\"><BaseProperty Default_FileName_Trigger=\"" + moru_test::Narrow(file) +
                          "\"/><Text Value=\"t\"/></Label>";
  zelxml::TiXmlDocument doc;
  doc.Parse(xml.c_str());
  CGUILabel label;
  ASSERT_EQ(label.Load(doc.RootElement(), 0u), 0);
  const zelmath::Rect2<float> rect = label.GetTextRect(2, 0);
  EXPECT_FLOAT_EQ(rect.left, -1.0f);
  EXPECT_FLOAT_EQ(rect.top, 3.0f);
  EXPECT_FLOAT_EQ(rect.right, 5.0f);
  EXPECT_FLOAT_EQ(rect.bottom, -2.0f);
  EXPECT_FLOAT_EQ(rect.width, 6.0f);
  EXPECT_FLOAT_EQ(rect.height, 5.0f);
}

// A language change as the game makes it: the store released (which forgets the roots), the
// roots registered again, the new language's file loaded, then ReLoadTexts down the window.
TEST_F(GUILabelTest, ALanguageChangeShowsTheNewTextsOfKeyedLabelsAndButtons) {
  ASSERT_TRUE(InitRecording(320, 240));
  moru_test::CScratchDir dir("label_language");
  const auto file = [&](const std::string& name, const std::string& title, const std::string& go) {
    EXPECT_TRUE(moru_test::WriteFile(
        dir / name, "<texts><group><group Name=\"ui\"><phrase Name=\"title\" text=\"" + title +
                        "\"/><phrase Name=\"go\" text=\"plain\"/></group><group Name=\"Steam\"><group Name=\"ui\">"
                        "<phrase Name=\"go\" text=\"" + go + "\"/></group></group></group></texts>"));
    return moru_test::Wide(dir / name);
  };
  const std::wstring en = file("en.xml", "Title", "Go"), fr = file("fr.xml", "Titre", "Allez");
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  texts->AddGroupRoot(L"Steam");
  ASSERT_EQ(texts->Load(en.c_str()), 1);

  zelgame::CGUIBaseObject window;
  auto* keyed = new CGUILabel(&window);
  auto* byCode = new CGUILabel(&window);
  auto* replaced = new CGUILabel(&window);
  auto* button = new zelgame::CGUIButton(&window);
  const struct {
    CGUIBaseObject* element;
    const char* xml;
  } parts[] = {{keyed, "<Label Name=\"keyed\"><Text KeyText=\"ui\" NameText=\"title\"/></Label>"},
               {byCode, "<Label Name=\"code\"><Text Value=\"v\"/></Label>"},
               {replaced, "<Label Name=\"replaced\"><Text KeyText=\"ui\" NameText=\"title\"/></Label>"},
               {button, "<Button Name=\"go\"><Property><Text KeyText=\"ui\" NameText=\"go\"/></Property></Button>"}};
  for (const auto& part : parts) {
    m_doc.Clear();
    m_doc.Parse(part.xml);
    ASSERT_EQ(part.element->Load(m_doc.RootElement(), 0u), 0) << part.xml;
    ASSERT_EQ(window.AddChild(part.element), 1) << part.xml;
  }
  EXPECT_STREQ(keyed->GetText(), L"Title");
  EXPECT_STREQ(button->GetText(), L"Go");  // the registered root's overlay
  byCode->SetText(L"by code");
  replaced->SetText(L"by code");

  texts->Release();
  EXPECT_EQ(texts->GetText(L"ui", L"title"), std::wstring());
  texts->AddGroupRoot(L"Steam");
  ASSERT_EQ(texts->Load(fr.c_str()), 1);
  window.ReLoadTexts();
  EXPECT_STREQ(keyed->GetText(), L"Titre");
  EXPECT_STREQ(button->GetText(), L"Allez");
  EXPECT_STREQ(byCode->GetText(), L"by code");   // no key: what code set stays
  EXPECT_STREQ(replaced->GetText(), L"Titre");   // a key wins over what code set
  zelgame::GlobalTextManagerDestroy();
}

class GUILabelFontTest : public moru_test::CHandFontTest {};

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines(1);
  for (wchar_t c : text) {
    if (c == L'\n') lines.emplace_back();
    else if (c != L'\r') lines.back() += c;
  }
  return lines;
}

TEST_F(GUILabelFontTest, WrappingKeepsEveryLineInsideTheWidthAndShrinkingFits) {
  CGUILabel label;
  zelxml::TiXmlDocument doc;
  doc.Parse("<Label><Text Value=\"\" fPerenos=\"1\"><Rect left=\"0\" top=\"0\" right=\"40\" bottom=\"-60\"/></Text></Label>");
  ASSERT_EQ(label.Load(doc.RootElement(), 0u), 0);
  label.SetFont(m_font);
  const std::wstring text = L"aaa bbb aa b aaaa bb a bbb aaa";
  label.SetText(text.c_str());
  const std::vector<std::wstring> lines = Lines(label.GetTextPerenos());
  EXPECT_GT(lines.size(), 2u) << label.GetTextPerenos();
  for (const std::wstring& line : lines) {
    float w = 0, h = 0;
    label.GetFont().GetTextLength(0, 2, line.c_str(), w, h);
    EXPECT_LE(w, 40.0f + 1e-3f) << std::string(line.begin(), line.end());
  }
  // Wrapping off shows the text as set.
  label.SetPerenos(0, nullptr);
  EXPECT_EQ(std::wstring(label.GetTextPerenos()), text);

  // Scale type 1 without wrapping: the font shrinks until the line fits.
  CGUILabel fit;
  doc.Clear();
  doc.Parse("<Label><Text Value=\"\" TypeScale=\"1\" MaxScale=\"1\" MinScale=\"0.01\">"
            "<Rect left=\"0\" top=\"0\" right=\"20\" bottom=\"-60\"/></Text></Label>");
  ASSERT_EQ(fit.Load(doc.RootElement(), 0u), 0);
  fit.SetFont(m_font);
  fit.SetText(L"ab ab");
  float w = 0, h = 0;
  fit.GetFont().GetTextLength(0, 2, L"ab ab", w, h);
  EXPECT_LE(w, 20.0f + 1e-3f);
  EXPECT_LT(fit.GetFont().GetScaleX(), 1.0f);
}

// Text is laid out when it or its settings change, never per frame: 100 steady frames of a
// wrapping label and a wrapping, fitting button lay nothing out; a new caption is wrapped again
// for every state whose description wraps.
TEST_F(GUILabelFontTest, SteadyLabelsAndButtonsLayNothingOutPerFrame) {
  class CButton : public zelgame::CGUIButton {
   public:
    const std::wstring* Wrapped(zelgame::ETypeText state) const { return m_wrapped[state]; }
  };
  zelxml::TiXmlDocument doc;
  doc.Parse("<Label><Text Value=\"\" fPerenos=\"1\"><Rect left=\"0\" top=\"0\" right=\"40\" bottom=\"-60\"/>"
            "</Text></Label>");
  CGUILabel label;
  ASSERT_EQ(label.Load(doc.RootElement(), 0u), 0);
  label.SetFont(m_font);
  label.SetText(L"aaa bbb aa b aaaa bb a bbb aaa");
  doc.Clear();
  doc.Parse("<Button><Property><Text Value=\"ab ab ab ab\"><Default fPerenos=\"1\" TypeScale=\"1\" MaxScale=\"1\">"
            "<Rect left=\"0\" top=\"0\" right=\"30\" bottom=\"-40\"/></Default><Active fPerenos=\"1\">"
            "<Rect left=\"0\" top=\"0\" right=\"25\" bottom=\"-40\"/></Active><Down/></Text></Property></Button>");
  CButton button;
  ASSERT_EQ(button.Load(doc.RootElement(), 0u), 0);
  button.SetFont(zelgame::TXT_DEFAULT, m_font);
  ASSERT_EQ(button.Render(), 0);  // the first draw lays the caption out
  const uint64_t before = zelcore::CFont::GetLayoutCount();
  for (int frame = 0; frame < 100; ++frame) {
    label.Update(0.016f, nullptr);
    button.Update(0.016f, nullptr);
    button.SetActiv(frame % 2);  // the state drawn changes, its layout does not
    ASSERT_EQ(label.Render(), 0);
    ASSERT_EQ(button.Render(), 0);
  }
  EXPECT_EQ(zelcore::CFont::GetLayoutCount(), before);

  button.SetText(L"aaa bbb aa b aaaa");
  EXPECT_EQ(zelcore::CFont::GetLayoutCount(), before);  // on the next draw
  ASSERT_EQ(button.Render(), 0);
  EXPECT_GT(zelcore::CFont::GetLayoutCount(), before);
  for (const auto state : {zelgame::TXT_DEFAULT, zelgame::TXT_ACTIVE}) {
    ASSERT_NE(button.Wrapped(state), nullptr) << state;
    const float width = button.GetTextRect(2, state, 0).width;
    const std::vector<std::wstring> lines = Lines(*button.Wrapped(state));
    EXPECT_GT(lines.size(), 1u) << state;
    for (const std::wstring& line : lines) {
      float w = 0, h = 0;
      m_font.GetTextLength(0, 2, line.c_str(), w, h);
      EXPECT_LE(w, width + 1e-3f) << state << " " << std::string(line.begin(), line.end());
    }
  }
}


}  // namespace
