// The button's caption: the description of each state with its fallbacks, the state drawn, the
// alpha in the caption colours and descriptions made by the setters.
#include <gtest/gtest.h>

#include <string>

#include "core/XmlDocument.h"
#include "core/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUIButton.h"

namespace {

using zelgame::CGUIButton;

class CButton : public CGUIButton {
 public:
  using CGUIButton::CGUIButton;
  using CGUIButton::SetFocusPr;
};

class GUIButtonTest : public moru_test::CHandFontTest {
 protected:
  void LoadButton(CGUIButton& button, const std::string& property) {
    m_doc.Clear();
    m_doc.Parse(("<Button><BaseProperty><TriggerMouse><Rect left=\"0\" top=\"4\" right=\"8\" bottom=\"0\"/>"
                 "</TriggerMouse></BaseProperty><Property>" + property + "</Property></Button>").c_str());
    ASSERT_EQ(button.Load(m_doc.RootElement(), 0u), 0);
  }
  zelxml::TiXmlDocument m_doc;
};

TEST_F(GUIButtonTest, EachStateDrawsItsOwnDescriptionOrTheDefault) {
  CButton button;
  LoadButton(button, "<Text Value=\"Go\"><Default Color=\"4278190335\"/><Active Color=\"4294901760\"/></Text>");
  button.SetFont(zelgame::TXT_DEFAULT, m_font);
  EXPECT_STREQ(button.GetText(), L"Go");
  EXPECT_EQ(button.GetColorText(zelgame::TXT_ACTIVE), 0xFFFF0000u);
  EXPECT_EQ(button.GetColorText(zelgame::TXT_DOWN), 0xFF0000FFu);
  // The Active description without a Rect takes the Default one, itself the trigger's.
  const zelmath::Rect2<float> active = button.GetTextRect(2, zelgame::TXT_ACTIVE, 0);
  EXPECT_FLOAT_EQ(active.right, 8.0f);
  EXPECT_FLOAT_EQ(active.top, 4.0f);
  const struct {
    int enable, active, down, focus, drawn;
  } cases[] = {{1, 0, 0, 0, zelgame::TXT_DEFAULT}, {1, 1, 0, 0, zelgame::TXT_ACTIVE},
               {1, 1, 1, 0, zelgame::TXT_ACTIVE},  // no Down record: the Active one while over it
               {1, 0, 1, 1, zelgame::TXT_DEFAULT}, {0, 1, 1, 1, zelgame::TXT_DEFAULT}};
  for (const auto& c : cases) {
    button.SetEnable(c.enable);
    button.SetActiv(c.active);
    button.SetDown(c.down);
    button.SetFocusPr(c.focus);
    EXPECT_EQ(button.Render(), 0);
    EXPECT_EQ(button.GetDrawnState(), c.drawn) << c.enable << c.active << c.down << c.focus;
  }
}

TEST_F(GUIButtonTest, AlphaAndDescriptionsMadeBySetters) {
  CButton button;
  LoadButton(button, "<Text Value=\"Go\" Color=\"4278255360\"/>");
  button.SetAlpha(0.25f);
  EXPECT_EQ(button.GetColorText(zelgame::TXT_DEFAULT), 0x3F00FF00u);
  EXPECT_EQ(button.SetColorText(zelgame::TXT_DISABLE, 0x11223344u), 0);
  EXPECT_EQ(button.GetColorText(zelgame::TXT_DISABLE), 0x11223344u);
  EXPECT_EQ(button.GetColorText(zelgame::TXT_DEFAULT), 0x3F00FF00u);
  button.SetText(L"by code");
  button.ReLoadTexts();
  EXPECT_STREQ(button.GetText(), L"by code");
}

}  // namespace
