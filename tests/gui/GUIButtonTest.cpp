// The button's caption: the description of each state with its fallbacks, the state drawn, the
// alpha in the caption colours and descriptions made by the setters.
#include <gtest/gtest.h>

#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "gui/GUIButton.h"
#include "scene/SceneModelFixture.h"

namespace {

using zelgame::CGUIButton;

class CButton : public CGUIButton {
 public:
  using CGUIButton::CGUIButton;
  using CGUIButton::SetFocusPr;
  using CGUIButton::UpdateRenderInfo;
  const zelcore::CFont* Font(zelgame::ETypeText state) const { return m_fonts[state]; }
  const zelcore::CFont* RecordFont(zelgame::ETypeText state) const {
    return m_records[state] ? m_records[state]->font : nullptr;
  }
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

TEST_F(GUIButtonTest, FontsByStateFallBackOnTheDefaultFont) {
  CButton button;
  LoadButton(button, "<Font><Default Name=\"T\"/><Down Name=\"T\"/><Other Name=\"T\"/></Font><Text Value=\"Go\"/>");
  ASSERT_NE(button.Font(zelgame::TXT_DEFAULT), nullptr);
  ASSERT_NE(button.Font(zelgame::TXT_DOWN), nullptr);
  EXPECT_NE(button.Font(zelgame::TXT_DOWN), button.Font(zelgame::TXT_DEFAULT));
  EXPECT_EQ(button.Font(zelgame::TXT_ACTIVE), nullptr);
  button.UpdateRenderInfo();
  EXPECT_EQ(button.RecordFont(zelgame::TXT_DOWN), button.Font(zelgame::TXT_DOWN));
  EXPECT_EQ(button.RecordFont(zelgame::TXT_ACTIVE), nullptr);  // no record: the Default one is drawn
  button.SetActiv(1);
  button.SetDown(1);
  EXPECT_EQ(button.Render(), 0);
  EXPECT_EQ(button.GetDrawnState(), zelgame::TXT_DOWN);

  // "Font" without state children is the Default font of every state.
  CButton plain;
  LoadButton(plain, "<Font Name=\"T\"/><Text Value=\"Go\"/>");
  ASSERT_NE(plain.Font(zelgame::TXT_DEFAULT), nullptr);
  for (const auto state : {zelgame::TXT_ACTIVE, zelgame::TXT_DOWN, zelgame::TXT_DISABLE, zelgame::TXT_FOCUS})
    EXPECT_EQ(plain.Font(state), nullptr) << state;
}

// A caption rectangle for the Active state from the trigger file's model L + "_tsel_T", without
// an Active description.
class GUIButtonModelTest : public scene_test::CSceneModelTest {};

TEST_F(GUIButtonModelTest, AStateWithoutDescriptionTakesItsModelsRectangle) {
  zelmodelfile::SModelFile picks;
  picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  picks.models.push_back(Triangles("L_T", {{0, 0, 0}, {8, 0, 0}, {8, 0, 4}}));
  picks.models.push_back(Triangles("L_tsel_T", {{1, 0, 1}, {6, 0, 1}, {6, 0, 3}}));
  const std::wstring file = WriteModel("button.ZELT", picks);
  zelxml::TiXmlDocument doc;
  doc.Parse(("<Button LoadName=\"L\"><BaseProperty Default_FileName_Trigger=\"" + moru_test::Narrow(file) +
             "\"><TriggerMouse/></BaseProperty><Property><Text Value=\"Go\"/></Property></Button>").c_str());
  CButton button;
  ASSERT_EQ(button.Load(doc.RootElement(), 0u), 0);
  const zelmath::Rect2<float> active = button.GetTextRect(2, zelgame::TXT_ACTIVE, 0);
  EXPECT_FLOAT_EQ(active.left, 1.0f);
  EXPECT_FLOAT_EQ(active.top, 3.0f);
  EXPECT_FLOAT_EQ(active.right, 6.0f);
  EXPECT_FLOAT_EQ(active.bottom, 1.0f);
  // The Default caption lies in the trigger's rectangle; Down has neither and takes it too.
  EXPECT_FLOAT_EQ(button.GetTextRect(2, zelgame::TXT_DEFAULT, 0).right, 8.0f);
  EXPECT_FLOAT_EQ(button.GetTextRect(2, zelgame::TXT_DOWN, 0).right, 8.0f);
}

}  // namespace
