// Scrolling a rich text box of ten equal lines through a window of three lines' height: the
// percent, scrolling to a percent, to both ends and by lines, and drawing only the visible
// lines' blocks on the recording device.
#include <gtest/gtest.h>

#include <string>

#include "widgets/GUIRichTextBox.h"
#include "widgets/RichTextFixture.h"

namespace {

using zelgame::CGUIRichTextBox;
typedef zelmath::Rect2<float> Rect;

class RichTextScrollTest : public moru_test::CRichTextTest {
 protected:
  void SetUp() override {
    CRichTextTest::SetUp();
    ASSERT_TRUE(InitRecording(640, 480));
    Prepare();
  }
  void Fill(CGUIRichTextBox& box, float height, int lines, uint32_t orientation = 0) {
    box.SetDefStyle(Style());
    box.SetMultiline(true);
    box.SetOrientation(orientation);
    // Lines align in the loaded control rectangle.
    LoadControlRect(box, Rect(0.0f, 0.0f, 20 * Advance(), -height));
    std::wstring text;
    for (int i = 0; i < lines; ++i) text += L"line" + std::to_wstring(i) + (i + 1 < lines ? L"\r\n" : L"");
    box.SetText(text);
  }
};

TEST_F(RichTextScrollTest, PercentAndScrolling) {
  const float h = LineHeight();
  {
    CGUIRichTextBox empty;
    EXPECT_EQ(empty.GetScrollPercent(), 0);
    CGUIRichTextBox fits;
    Fill(fits, 20 * h, 10);
    EXPECT_EQ(fits.GetScrollPercent(), 100);
    EXPECT_FALSE(fits.CanScroll());
  }
  CGUIRichTextBox box;
  Fill(box, 3 * h, 10, 1);
  ASSERT_EQ(box.GetLinesCount(), 10);
  EXPECT_TRUE(box.CanScroll());
  // The starting line counts twice: a box three lines high shows two.
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  EXPECT_EQ(box.GetLastVisibleLine(), 1);
  EXPECT_EQ(box.GetScrollPercent(), 0);

  // Half the surplus of seven lines is three and a half: the sum reaches it at line 3.
  box.Scroll(50);
  EXPECT_EQ(box.GetFirstVisibleLine(), 3);
  EXPECT_EQ(box.GetScrollPercent(), int(3 * h * 100.0f / (7 * h)));
  EXPECT_FLOAT_EQ(box.GetBlock(box.GetLineStarts()[3])->GetTop(), 0.0f);

  box.Scroll(2, false, false);
  EXPECT_EQ(box.GetFirstVisibleLine(), 3) << "scrolling by lines is off";
  box.Scroll(2, false, true);
  EXPECT_EQ(box.GetFirstVisibleLine(), 5);
  box.Scroll(9, true, true);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  EXPECT_EQ(box.GetOrientation(), 0u);

  box.SetOrientation(1);
  box.Scroll(100);
  EXPECT_EQ(box.GetOrientation(), 8u) << "the horizontal bits go too";
  EXPECT_EQ(box.GetLastVisibleLine(), 9);
  EXPECT_FLOAT_EQ(box.GetBlock(box.GetLineStarts()[9])->GetBottom(), -3 * h);
  box.Scroll(0);
  EXPECT_EQ(box.GetOrientation(), 0u);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  box.Scroll(101);
  box.Scroll(-1);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
}

TEST_F(RichTextScrollTest, OnlyTheVisibleLinesAreDrawn) {
  CGUIRichTextBox box;
  Fill(box, 3 * LineHeight(), 10);
  box.Scroll(50);
  ASSERT_EQ(box.GetVisibleLinesCount(), 2);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(box.Render(), 0) << Log();
  const int visible = CountCalls("DrawPrimitive") - before;
  box.Scroll(0);
  box.SetRect(Rect(0.0f, 0.0f, 20 * Advance(), -30 * LineHeight()));
  ASSERT_EQ(box.GetVisibleLinesCount(), 10);
  const int all = CountCalls("DrawPrimitive");
  EXPECT_EQ(box.Render(), 0) << Log();
  m_render->EndRender();
  EXPECT_GT(visible, 0);
  EXPECT_EQ(CountCalls("DrawPrimitive") - all, 5 * visible);
}

}  // namespace
