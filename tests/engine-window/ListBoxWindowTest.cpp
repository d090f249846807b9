// The list box with the real pointer and keyboard in a real window: clicks on lines, in the gap
// and below the last line, the arrow and page keys, Delete alone and with another key, and the
// slider's buttons scrolling the list. Time from the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIListBox.h"
#include "gui/GUISlayder.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "engine-window/RenderWindowFixture.h"

namespace {

int g_selChanges = 0;
int g_selCommands = 0;
void OnSelChange(const zelgame::CBaseObject*) { ++g_selCommands; }
int g_deletes = 0;
int g_deleted = -2;
void OnDelete(const zelgame::CBaseObject*, int32_t index) {
  ++g_deletes;
  g_deleted = index;
}

class ListBoxWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void TearDown() override {
    m_list.reset();
    CRenderWindowTest::TearDown();
  }
  // A "Rect" over the pixels (x0, y0) to (x1, y1), in world units; with a tag, inside it.
  std::string Rect(const char* tag, float x0, float y0, float x1, float y1) {
    const std::string rect = "<Rect left=\"" + std::to_string(m_render->Convert2DToX3D(x0, 0)) + "\" top=\"" +
                             std::to_string(m_render->Convert2DToZ3D(y0, 0)) + "\" right=\"" +
                             std::to_string(m_render->Convert2DToX3D(x1, 0)) + "\" bottom=\"" +
                             std::to_string(m_render->Convert2DToZ3D(y1, 0)) + "\"/>";
    return *tag ? std::string("<") + tag + ">" + rect + "</" + tag + ">" : rect;
  }
  // Lines 16 pixels high every 20 from y 20 within x 40 to 240; the trigger reaches y 226, so
  // ten lines fit. A vertical scroll bar at x 250 to 270 with minus above and plus below.
  void LoadList() {
    // The thumb 20 pixels high, centred on its place.
    const float half = m_render->Convert2DToZ3D(40, 0) - m_render->Convert2DToZ3D(50, 0);
    const std::string thumb = "<TriggerMouse><Rect left=\"" + std::to_string(m_render->Convert2DToX3D(250, 0)) +
                              "\" top=\"" + std::to_string(half) + "\" right=\"" +
                              std::to_string(m_render->Convert2DToX3D(270, 0)) + "\" bottom=\"" +
                              std::to_string(-half) + "\"/></TriggerMouse>";
    const std::string xml =
        "<ListBox><BaseProperty><Event><EButDelete NameFunc=\"lb_delete\"/><ESelChange NameFunc=\"lb_sel\"/></Event>" +
        Rect("TriggerMouse", 40, 20, 240, 226) + "</BaseProperty><Property TextIntervalY=\"4\"><Text><Default>" +
        Rect("", 40, 20, 240, 36) + "</Default></Text><Slayder><BaseProperty>" +
        Rect("TriggerMouse", 250, 40, 270, 200) + "</BaseProperty><Property PointMax=\"1\" OrientationX=\"0\">"
        "<Begunok><BaseProperty>" + thumb + "</BaseProperty></Begunok>"
        "<ButtonPlus><BaseProperty>" + Rect("TriggerMouse", 250, 204, 270, 224) + "</BaseProperty></ButtonPlus>"
        "<ButtonMinus><BaseProperty>" + Rect("TriggerMouse", 250, 16, 270, 36) + "</BaseProperty></ButtonMinus>"
        "</Property></Slayder></Property></ListBox>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_list = std::make_unique<zelgame::CGUIListBox>();
    ASSERT_EQ(m_list->Load(doc.RootElement(), 0u), 0);
    ASSERT_EQ(m_list->GetVisibleLines(), 10);
    for (int i = 0; i < 30; ++i) m_list->AddLine((L"Line " + std::to_wstring(i)).c_str(), -1);
    m_slider = dynamic_cast<zelgame::CGUISlayder*>(m_list->GetChild(L"Slayder"));
    ASSERT_NE(m_slider, nullptr);
    g_selChanges = g_selCommands = g_deletes = 0;
    g_deleted = -2;
    m_list->Event(zelgame::GUI_ENTRY_SEL_CHANGE) += [](const zelgame::CBaseObject*, const zelgame::CMouseCursor*) {
      ++g_selChanges;
    };
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"lb_delete", &OnDelete);
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"lb_sel", &OnSelChange);
    MoveMouse(300, 230);
    Step(1.0);
  }
  void Step(double seconds = 0.1) {
    Frame(seconds);
    ASSERT_EQ(m_list->Update(float(seconds), nullptr), 0);
  }
  void Click(int x, int y) {
    MoveMouse(x, y);
    Step();
    zelos::InjectMouseButton(0, true, x, y, 1);
    Step();
    zelos::InjectMouseButton(0, false, x, y, 1);
    Step(1.0);
  }
  void Key(int key) {
    zelos::InjectKey(key, true);
    Step();
    zelos::InjectKey(key, false);
    Step();
  }
  // The top line and the slider agree: the slider stands at top / (lines - visible lines).
  void ExpectTop(int top) {
    EXPECT_EQ(m_list->GetTopLine(), top);
    EXPECT_FLOAT_EQ(m_slider->GetPoint(), float(top) / 20.0f);
  }

  std::unique_ptr<zelgame::CGUIListBox> m_list;
  zelgame::CGUISlayder* m_slider = nullptr;
};

TEST_F(ListBoxWindowTest, ClicksSelectTheClickedLineAndRaiseSelChangeOnce) {
  LoadList();
  const struct {
    const char* what;
    int y;
    int selection, changes;
  } clicks[] = {
      {"line 3", 20 + 3 * 20 + 8, 3, 1},
      {"the same line again", 20 + 3 * 20 + 2, 3, 1},
      {"gap under line 4", 20 + 4 * 20 + 18, 4, 2},
      {"line 9, the last visible", 20 + 9 * 20 + 1, 9, 3},
      {"below the last visible line", 20 + 10 * 20 + 2, 9, 3},
  };
  for (const auto& c : clicks) {
    Click(140, c.y);
    EXPECT_EQ(m_list->GetSelIndex(), c.selection) << c.what;
    EXPECT_EQ(g_selChanges, c.changes) << c.what;
    EXPECT_EQ(g_selCommands, c.changes) << c.what;
  }
  ExpectTop(0);
  // A line pitch of 0 (the interval changed after loading) gives no line to select.
  m_list->SetTextIntervalY(-16.0f);
  Click(140, 30);
  EXPECT_EQ(m_list->GetSelIndex(), 9);
  m_list->SetTextIntervalY(4.0f);
  // A disabled list box takes no click.
  m_list->SetEnable(0);
  Click(140, 30);
  EXPECT_EQ(m_list->GetSelIndex(), 9);
  m_list->SetEnable(1);

  // The plus button scrolls down a line, the minus button up; the slider follows.
  Click(260, 214);
  ExpectTop(1);
  Click(260, 214);
  ExpectTop(2);
  Click(260, 26);
  ExpectTop(1);
  // The thumb dragged to 0.525 of the track: the top line follows, the slider stays put.
  const int thumbY = int(m_render->Convert3DToY2D(m_slider->GetBegunok()->GetPosition3D().z, 0) + 0.5f);
  EXPECT_EQ(thumbY, 48);
  MoveMouse(260, thumbY);
  Step();
  zelos::InjectMouseButton(0, true, 260, thumbY, 1);
  Step();
  Step();
  MoveMouse(260, 124);
  Step();
  EXPECT_NEAR(m_slider->GetPoint(), 0.525f, 0.01f);
  EXPECT_EQ(m_list->GetTopLine(), 10);
  zelos::InjectMouseButton(0, false, 260, 124, 1);
  Step();
  EXPECT_NEAR(m_slider->GetPoint(), 0.525f, 0.01f);
  EXPECT_EQ(g_selChanges, 3);
}

TEST_F(ListBoxWindowTest, KeysMoveAndScrollWithoutSelChangeAndDeleteAloneAsksOnce) {
  LoadList();
  Click(140, 20 + 2 * 20 + 8);
  ASSERT_EQ(m_list->GetSelIndex(), 2);
  ASSERT_EQ(m_list->GetFocus(), 1);
  ASSERT_EQ(g_selChanges, 1);
  const struct {
    const char* what;
    int key;
    int selection, top;
  } keys[] = {
      {"down", VK_DOWN, 3, 0},    {"right", VK_RIGHT, 4, 0},   {"up", VK_UP, 3, 0},       {"left", VK_LEFT, 2, 0},
      {"page down", VK_NEXT, 12, 3}, {"page down", VK_NEXT, 22, 13}, {"page down", VK_NEXT, 29, 20},
      {"page up", VK_PRIOR, 19, 19}, {"up", VK_UP, 18, 18},    {"page up", VK_PRIOR, 8, 8},
  };
  for (const auto& k : keys) {
    Key(k.key);
    EXPECT_EQ(m_list->GetSelIndex(), k.selection) << k.what;
    ExpectTop(k.top);
  }
  EXPECT_EQ(g_selChanges, 1);

  // Delete alone: once, with the selected line's index, however long it is held.
  zelos::InjectKey(VK_DELETE, true);
  Step();
  EXPECT_EQ(g_deletes, 1);
  EXPECT_EQ(g_deleted, 8);
  Step();
  Step();
  zelos::InjectKey(VK_DELETE, false);
  Step();
  EXPECT_EQ(g_deletes, 1);
  // Delete with another key held, or pressed with it: nothing.
  zelos::InjectKey(VK_SHIFT, true);
  Step();
  zelos::InjectKey(VK_DELETE, true);
  Step();
  zelos::InjectKey(VK_DELETE, false);
  zelos::InjectKey(VK_SHIFT, false);
  Step();
  zelos::InjectKey(VK_SHIFT, true);
  zelos::InjectKey(VK_DELETE, true);
  Step();
  zelos::InjectKey(VK_DELETE, false);
  zelos::InjectKey(VK_SHIFT, false);
  Step();
  EXPECT_EQ(g_deletes, 1);
  // Without the focus the keys do nothing.
  m_list->SetFocus(0);
  Key(VK_DOWN);
  EXPECT_EQ(m_list->GetSelIndex(), 8);
}

}  // namespace
