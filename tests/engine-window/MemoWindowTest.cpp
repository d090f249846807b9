// The memo in a real window: focused by an injected click, fed by injected typing and keys
// through the os layer, drawn by OpenGL and read back; its slider follows the first visible row
// and dragging the thumb scrolls the rows. One at a time: it moves the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "gui/GUISlayder.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "support/TestSupport.h"
#include "widgets/GUIEditMemo.h"
#include "engine-window/ControlWindowFixture.h"

namespace {

// The memo covers the pixels (40, 40) to (240, 120); its slider runs at x 250 to 270.
constexpr int kLeft = 40, kTop = 40, kRight = 240, kBottom = 120;
constexpr uint32_t kBack = 0xFF303030u;

class MemoWindowTest : public moru_test::CControlWindowTest {
 protected:
  void TearDown() override {
    m_memo.reset();
    CControlWindowTest::TearDown();
  }
  zelgame::CBaseObject* Control() override { return m_memo.get(); }
  std::string Rect(const char* tag, int x0, int y0, int x1, int y1) {
    const std::string rect = "<Rect left=\"" + std::to_string(X3D(x0)) + "\" top=\"" + std::to_string(Z3D(y0)) +
                             "\" right=\"" + std::to_string(X3D(x1)) + "\" bottom=\"" + std::to_string(Z3D(y1)) +
                             "\"/>";
    return *tag ? std::string("<") + tag + ">" + rect + "</" + tag + ">" : rect;
  }
  void LoadMemo() {
    LoadPackFont();
    LookDownOrtho();
    WriteBackground("memo", "M", kBack, kLeft, kTop, kRight, kBottom);
    if (HasFatalFailure()) return;
    const float px = X3D(1) - X3D(0), py = Z3D(0) - Z3D(1);
    const float half = Z3D(40) - Z3D(50);
    const std::string thumb = "<TriggerMouse><Rect left=\"" + std::to_string(X3D(250)) + "\" top=\"" +
                              std::to_string(half) + "\" right=\"" + std::to_string(X3D(270)) + "\" bottom=\"" +
                              std::to_string(-half) + "\"/></TriggerMouse>";
    const std::string xml =
        "<EditMemo LoadName=\"M\"><BaseProperty Default_FileName_Model=\"Data/memo.zelmodel\""
        " Default_FileName_Trigger=\"Data/memo.ZELT\"><TriggerMouse/></BaseProperty>"
        "<Property><Font Name=\"Sans16\"/><Text><Default Color=\"4294967295\" HOrientation=\"LEFT\""
        " VOrientation=\"TOP\"/></Text><Cursor ColorEnable=\"4294901760\" ColorDisable=\"4294901760\">"
        "<Rect left=\"0\" top=\"" + std::to_string(8 * py) + "\" right=\"" + std::to_string(2 * px) + "\" bottom=\"" +
        std::to_string(-8 * py) + "\"/></Cursor>"
        "<Slayder><BaseProperty>" + Rect("TriggerMouse", 250, 40, 270, 200) +
        "</BaseProperty><Property PointMax=\"1\" OrientationX=\"0\"><Begunok><BaseProperty>" + thumb +
        "</BaseProperty></Begunok>"
        "<ButtonPlus><BaseProperty>" + Rect("TriggerMouse", 250, 204, 270, 224) + "</BaseProperty></ButtonPlus>"
        "<ButtonMinus><BaseProperty>" + Rect("TriggerMouse", 250, 16, 270, 36) + "</BaseProperty></ButtonMinus>"
        "</Property></Slayder></Property></EditMemo>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_memo = std::make_unique<zelgame::CGUIEditMemo>();
    ASSERT_EQ(m_memo->Load(doc.RootElement(), 0x10001u), 0);
    ASSERT_NE(m_memo->GetSlider(), nullptr);
    ASSERT_NE(m_memo->GetPlusButton(), nullptr);
  }
  // The rows with a white pixel of text, as top pixel rows of runs.
  static int TextRows(const std::vector<uint8_t>& pixels, int* firstTextY) {
    int rows = 0;
    bool inside = false;
    *firstTextY = -1;
    int gap = 3;
    for (int y = kTop; y < kBottom; ++y) {
      bool white = false;
      for (int x = kLeft; x < kRight && !white; ++x) white = (Pixel(pixels, x, y) & 0xFFu) > 0xC0u &&
                                                            ((Pixel(pixels, x, y) >> 16) & 0xFFu) > 0xC0u;
      // A run of text rows after at least 3 empty ones (the dots over i and j are closer).
      if (white && !inside && gap >= 3) {
        ++rows;
        if (*firstTextY < 0) *firstTextY = y;
      }
      gap = white ? 0 : gap + 1;
      inside = white;
    }
    return rows;
  }
  float Point() { return m_memo->GetSlider()->GetPoint(); }

  std::unique_ptr<zelgame::CGUIEditMemo> m_memo;
};

TEST_F(MemoWindowTest, KeysTypeBreakLinesAndScrollAndTheSliderFollowsAndScrolls) {
  LoadMemo();
  zelgame::CMemo& model = m_memo->GetMemo();
  const int visible = model.GetCountVisibleLine();
  ASSERT_GE(visible, 3);
  Click(140, 80);
  ASSERT_EQ(m_memo->GetFocus(), 1);

  // Words wrap at the width without splitting; Enter breaks the line and keeps the focus.
  // A text input event holds at most 31 bytes.
  Type("the quick brown fox ");
  Type("jumps over the lazy dog");
  EXPECT_GE(model.GetCountLine(), 2);
  for (int i = 0; i + 1 < model.GetCountLine(); ++i) {
    const std::wstring row = model.GetLineText(i), next = model.GetLineText(i + 1);
    EXPECT_TRUE(row.back() == L' ' || next.front() == L' ') << "a word split between rows " << i;
  }
  Key(13);
  EXPECT_EQ(m_memo->GetFocus(), 1);
  Type("end");
  const int rows = model.GetCountLine();
  EXPECT_EQ(std::wstring(m_memo->GetText()),
            L"the quick brown fox jumps over the lazy dog\r\nend");

  // More rows than shown: the first row follows the caret, the slider follows the first row.
  for (int i = 0; i < 6; ++i) {
    Key(13);
    Type(("row" + std::to_string(i)).c_str());
  }
  const int total = model.GetCountLine();
  ASSERT_EQ(total, rows + 6);
  EXPECT_EQ(model.GetFirstLine(), total - visible);
  EXPECT_FLOAT_EQ(Point(), 1.0f);
  int topY = 0;
  std::vector<uint8_t> pixels = DrawAndRead("memo_scrolled_down", [this] { EXPECT_EQ(m_memo->Render(), 0); });
  EXPECT_EQ(TextRows(pixels, &topY), visible);
  // Up to the top row with the keys: the view scrolls back and the slider with it.
  for (int i = 0; i < total; ++i) Key(38);
  EXPECT_EQ(model.GetCursorLine(), 0);
  EXPECT_EQ(model.GetFirstLine(), 0);
  EXPECT_FLOAT_EQ(Point(), 0.0f);
  EXPECT_EQ(m_memo->GetDisplayText().substr(0, 4), L"the ");

  // The thumb dragged to the bottom of the track scrolls the rows to the last page.
  Click(300, 230);
  Step(1.0f);
  const int thumbY = int(m_render->Convert3DToY2D(m_memo->GetSlider()->GetBegunok()->GetPosition3D().z, 0) + 0.5f);
  MoveMouse(260, thumbY);
  Step();
  zelos::InjectMouseButton(0, true, 260, thumbY, 1);
  Step();
  Step();
  MoveMouse(260, 200);
  Step();
  zelos::InjectMouseButton(0, false, 260, 200, 1);
  Step();
  EXPECT_NEAR(Point(), 1.0f, 0.01f);
  EXPECT_EQ(model.GetFirstLine(), total - visible);
  EXPECT_EQ(m_memo->GetDisplayText().substr(0, 3), L"row");
  pixels = DrawAndRead("memo_dragged", [this] { EXPECT_EQ(m_memo->Render(), 0); });
  EXPECT_EQ(TextRows(pixels, &topY), visible);
  EXPECT_LT(topY, kTop + 8) << "the first visible row is drawn at the top";

  // Escape held drops the focus; the text stays.
  Click(140, 80);
  ASSERT_EQ(m_memo->GetFocus(), 1);
  zelos::InjectKey(27, true);
  Step();
  Step();
  EXPECT_EQ(m_memo->GetFocus(), 0);
  zelos::InjectKey(27, false);
  Step();
  EXPECT_EQ(model.GetCountLine(), total);
}

}  // namespace
