// The rich text box's layout on the monospace font: line breaks, wrapping after the last blank
// that fits (and the same blocks again on the next layout), cutting with "...", growing to the
// maximum size and wrapping there, a box narrower than one character, the alignments at exact
// positions and the text of a range of lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/ZELFactory.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/RichTextFixture.h"
#include "widgets/TextBlockBase.h"

namespace {

using zelgame::CGUIRichTextBox;
using zelgame::ZELFactory;
typedef zelmath::Rect2<float> Rect;

class RichTextLayoutTest : public moru_test::CRichTextTest {
 protected:
  void SetUp() override {
    CRichTextTest::SetUp();
    ASSERT_TRUE(InitRecording(640, 480));
    Prepare();
  }
  // A box `advances` wide and `height` high with its top left corner on the origin.
  void Setup(CGUIRichTextBox& box, float advances, float height, bool wrap, bool cut, uint32_t orientation = 0) {
    box.SetDefStyle(Style());
    box.SetMultiline(true);
    box.SetWordWrap(wrap);
    box.SetWordCut(cut);
    box.SetOrientation(orientation);
    box.SetRect(Rect(0.0f, 0.0f, advances * Advance() + 0.5f, -height));
  }
  // The blocks' texts, a carriage return as "|" and a new line as "/".
  static std::vector<std::wstring> Texts(const CGUIRichTextBox& box) {
    std::vector<std::wstring> out;
    for (int i = 0; i < box.GetBlocksCount(); ++i) {
      const zelgame::CInlineElement* b = box.GetBlock(i);
      out.push_back(b->GetElementType() == zelgame::ET_RETURN_CARET ? L"|"
                    : b->GetElementType() == zelgame::ET_NEW_LINE   ? L"/"
                                                                    : b->GetText());
    }
    return out;
  }
};

TEST_F(RichTextLayoutTest, BlocksAndLines) {
  struct SCase {
    const char* name;
    std::wstring text;
    float advances;
    bool wrap, cut;
    std::vector<std::wstring> blocks;
    int lines;
  };
  const SCase cases[] = {
      {"two words on two lines", L"a\r\nb", 20, false, false, {L"a", L"/", L"b", L"/"}, 2},
      {"one word", L"word", 20, false, false, {L"word"}, 1},
      {"wrap after the last blank that fits", L"hello world", 8, true, false, {L"hello ", L"|", L"world"}, 2},
      {"wrap twice", L"aa bb cc dd", 6, true, false, {L"aa bb ", L"|", L"cc dd"}, 2},
      {"cut with dots", L"abcdefghij", 8, false, true, {L"abcde..."}, 1},
      // Narrower than one character: one on each line, and the layout ends.
      {"narrow box", L"abc", 0.5f, true, false, {L"a", L"|", L"b", L"|", L"c"}, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGUIRichTextBox box;
    Setup(box, c.advances, 200.0f, c.wrap, c.cut);
    box.SetText(c.text);
    EXPECT_EQ(Texts(box), c.blocks);
    EXPECT_EQ(box.GetLinesCount(), c.lines);
    // The next layout takes the breaks out, merges the runs and breaks them again alike.
    box.SetRect(box.GetRect());
    EXPECT_EQ(Texts(box), c.blocks);
    EXPECT_EQ(box.GetLinesCount(), c.lines);
  }
}

// A run wrapped over many lines is measured by the line it cuts off, yet every line keeps what
// measuring the whole rest gives: each rest's depth (the font's, in full) is added before the
// next line, each line is as high as its rest, and each cut block's rectangle is its text's.
TEST_F(RichTextLayoutTest, AWrappedRunKeepsTheDepthsAndHeightsOfItsWholeRests) {
  std::wstring text;
  for (int i = 0; i < 60; ++i) text += L"lantern" + std::to_wstring(i % 10) + L" ";
  CGUIRichTextBox box;
  Setup(box, 20, 2000.0f, true, false);
  box.SetText(text);
  for (int layout = 0; layout < 2; ++layout) {
    SCOPED_TRACE(layout);
    ASSERT_GT(box.GetLinesCount(), 20);
    std::wstring rest = text;
    float depth = 0.0f;
    // One run: its lines' blocks with a carriage return between each two.
    ASSERT_EQ(box.GetBlocksCount(), 2 * box.GetLinesCount() - 1);
    for (int line = 0; line < box.GetLinesCount(); ++line) {
      zelgame::CInlineElement* block = box.GetBlock(2 * line);
      ASSERT_EQ(block->GetElementType(), zelgame::ET_TEXT_BLOCK);
      EXPECT_EQ(block->GetRect().extra, depth) << line;
      float restDepth = 0.0f, w = 0.0f, h = 0.0f, cw = 0.0f, ch = 0.0f;
      m_font.GetTextDepth(rest.c_str(), restDepth);
      depth += restDepth + m_font.GetDeltaDepthSymbol();
      m_font.GetTextLength(0, 2, rest.c_str(), w, h);
      EXPECT_EQ(block->GetHeight(), h + m_font.GetIntervalY(0, 2, rest[0])) << line;
      m_font.GetTextLength(0, 2, block->GetText(), cw, ch);
      EXPECT_EQ(block->GetRect().width, cw) << line;
      rest = rest.substr(block->GetTextStr().size());
    }
    EXPECT_TRUE(rest.empty());
    box.SetRect(box.GetRect());
  }
}

// A box keeps what it measured of its runs from one layout to the next: laid out again at
// other widths, it holds the blocks, places and sizes that a new box laid out at that width
// holds.
TEST_F(RichTextLayoutTest, ALayoutAtAnotherWidthIsTheLayoutOfANewBox) {
  const std::wstring text = L"The lanterns of the islands went out one by one, and Mira of the sea went to light "
                            L"them again\r\nClear the cards of each table";
  CGUIRichTextBox box;
  Setup(box, 30, 2000.0f, true, false);
  box.SetText(text);
  for (float advances : {12.0f, 7.0f, 30.0f, 3.0f, 19.0f}) {
    SCOPED_TRACE(advances);
    box.SetRect(Rect(0.0f, 0.0f, advances * Advance() + 0.5f, -2000.0f));
    CGUIRichTextBox fresh;
    Setup(fresh, advances, 2000.0f, true, false);
    fresh.SetText(text);
    ASSERT_EQ(Texts(box), Texts(fresh));
    ASSERT_EQ(box.GetLinesCount(), fresh.GetLinesCount());
    for (int i = 0; i < box.GetBlocksCount(); ++i) {
      const Rect a = box.GetBlock(i)->GetRect(), b = fresh.GetBlock(i)->GetRect();
      EXPECT_EQ(a.left, b.left) << i;
      EXPECT_EQ(a.top, b.top) << i;
      EXPECT_EQ(a.right, b.right) << i;
      EXPECT_EQ(a.bottom, b.bottom) << i;
      // A new line's depth is where it was last measured: while it was the last block.
      if (box.GetBlock(i)->GetElementType() != zelgame::ET_NEW_LINE) {
        EXPECT_EQ(a.extra, b.extra) << i;
      }
    }
  }
}

TEST_F(RichTextLayoutTest, AdaptSizeTakesTheMaximumAndWrapsInIt) {
  CGUIRichTextBox box;
  box.SetDefStyle(Style());
  box.SetMultiline(true);
  box.SetWordWrap(true);
  box.SetAdaptSize(true);
  box.SetRect(Rect(0.0f, 0.0f, 10.0f, -10.0f));
  const int words = int(1200.0f / (5.0f * Advance())) + 1;
  std::wstring text;
  for (int i = 0; i < words; ++i) text += L"word ";
  box.SetText(text);
  EXPECT_FLOAT_EQ(box.GetRect().width, 1024.0f);
  EXPECT_FLOAT_EQ(box.GetLayoutRect().width, 1024.0f);
  EXPECT_EQ(box.GetLinesCount(), 2);
  for (int i = 0; i < box.GetBlocksCount(); ++i) EXPECT_LE(box.GetBlock(i)->GetWidth(), 1024.0f);
}

TEST_F(RichTextLayoutTest, Alignments) {
  const float a = Advance(), h = LineHeight();
  float main = 0.0f, unused = 0.0f;
  m_font.GetTextLength(0, 2, L"a", unused, main);
  struct SCase {
    const char* name;
    uint32_t orientation;
    std::wstring text;
    int line;  // the line whose first block is checked
    float left, top;
  };
  const SCase cases[] = {
      {"left top", 0, L"abc", 0, 0.0f, 0.0f},
      {"right", 2, L"abc", 0, 7 * a, 0.0f},
      {"centre", 1, L"abc", 0, 3.5f * a, 0.0f},
      {"bottom", 8, L"abc", 0, 0.0f, -100.0f + h},
      {"centred odd, middle line", 4, L"a\r\nb\r\nc", 1, 0.0f, -50.0f + h - main / 2.0f},
      {"centred odd, first line", 4, L"a\r\nb\r\nc", 0, 0.0f, -50.0f + 2 * h - main / 2.0f},
      {"centred odd, last line", 4, L"a\r\nb\r\nc", 2, 0.0f, -50.0f - main / 2.0f},
      {"centred even, upper middle", 4, L"a\r\nb", 0, 0.0f, -50.0f + h},
      {"centred even, lower middle", 4, L"a\r\nb", 1, 0.0f, -50.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGUIRichTextBox box;
    box.SetDefStyle(Style());
    box.SetMultiline(true);
    box.SetOrientation(c.orientation);
    // Lines align in the loaded control rectangle.
    LoadControlRect(box, Rect(0.0f, 0.0f, 10 * a, -100.0f));
    box.SetText(c.text);
    ASSERT_GT(box.GetLinesCount(), c.line);
    const zelgame::CInlineElement* block = box.GetBlock(box.GetLineStarts()[size_t(c.line)]);
    EXPECT_FLOAT_EQ(block->GetLeft(), c.left);
    EXPECT_FLOAT_EQ(block->GetTop(), c.top);
    EXPECT_FLOAT_EQ(block->GetHeight(), h);
  }
}

TEST_F(RichTextLayoutTest, TextOfLines) {
  CGUIRichTextBox box;
  Setup(box, 20, 200.0f, false, false);
  box.SetText(L"one\r\ntwo\r\nthree");
  EXPECT_STREQ(box.GetTextFromLines(1, 1), L"two\r\n");
  EXPECT_STREQ(box.GetTextFromLines(1, 9), L"two\r\nthree\r\n");
  EXPECT_STREQ(box.GetText(), L"one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(box.GetTextFromLines(2, 1), nullptr);
  EXPECT_EQ(LogCount("CGUIRichTextBox::GetTextFromLines wrong arguments from or to!"), 1);
  EXPECT_EQ(box.GetTextFromLines(-1, 1), nullptr);
}

}  // namespace

namespace {

TEST_F(RichTextLayoutTest, ACopyKeepsTheSettingsAndHoldsNoBlocks) {
  CGUIRichTextBox box;
  Setup(box, 8, 200.0f, true, false, 2);
  box.SetText(L"hello world");
  std::unique_ptr<CGUIRichTextBox> copy(ZELFactory::GetInst()->Clone(&box));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetBlocksCount(), 0);
  EXPECT_EQ(copy->GetLinesCount(), 0);
  EXPECT_EQ(copy->GetDefStyle(), box.GetDefStyle());
  EXPECT_NE(copy->GetDefStyle().defFont, box.GetDefStyle().defFont) << "its own font";
  EXPECT_TRUE(copy->GetWordWrap());
  EXPECT_EQ(copy->GetOrientation(), 2u);
  EXPECT_FLOAT_EQ(copy->GetRect().width, box.GetRect().width);
  copy->SetText(L"hello world");
  EXPECT_EQ(copy->GetBlocksCount(), 3);
  EXPECT_EQ(box.GetBlocksCount(), 3);
}

}  // namespace

namespace {

TEST_F(RichTextLayoutTest, PiecesGoInOrderWholeAndTheLastBlockIsReturned) {
  CGUIRichTextBox box;
  Setup(box, 2000, 200.0f, false, false);
  box.AppendText(L"a", Style(L"one"));
  box.AppendText(L"b", Style(L"two"));
  const zelgame::CInlineElement* last = box.InsertText(1, L"x\r\ny", Style(L"three"));
  EXPECT_EQ(Texts(box), (std::vector<std::wstring>{L"a", L"x", L"/", L"y", L"/", L"b"}));
  EXPECT_EQ(last, box.GetBlock(4));
  last = box.InsertSeparator(0, L"s", Style(L"three"));
  EXPECT_EQ(last, box.GetBlock(0));
  EXPECT_EQ(last->GetElementType(), zelgame::ET_SPLITTER);
  EXPECT_EQ(box.AppendText(L""), nullptr);

  // A piece longer than 2,047 characters is one block, whole.
  const std::wstring piece(3000, L'w');
  last = box.AppendText(piece, Style(L"four"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetTextStr(), piece);
  EXPECT_EQ(last, box.GetBlock(box.GetBlocksCount() - 1));
}

TEST_F(RichTextLayoutTest, SetRectKeepsTheAlignmentRectangleOfTheLastAdaptSizeLayout) {
  CGUIRichTextBox box;
  box.SetDefStyle(Style());
  box.SetMultiline(true);
  box.SetAdaptSize(true);
  box.SetText(L"word");
  ASSERT_FLOAT_EQ(box.GetLayoutRect().height, box.GetRect().height);
  const float line = box.GetLayoutRect().height;
  ASSERT_GT(line, 0.0f);
  // A fixed-size box ten lines high: the rectangle changes, the alignment rectangle stays.
  box.SetAdaptSize(false);
  box.SetRect(Rect(0.0f, 0.0f, 200.0f, -10.0f * line));
  EXPECT_FLOAT_EQ(box.GetRect().height, 10.0f * line);
  EXPECT_FLOAT_EQ(box.GetLayoutRect().height, line);
  // Bottom alignment works in it: the line ends at its bottom, not the box's.
  box.SetOrientation(8);
  box.SetRect(Rect(0.0f, 0.0f, 200.0f, -10.0f * line));
  EXPECT_FLOAT_EQ(box.GetBlock(0)->GetBottom(), box.GetLayoutRect().bottom);
  EXPECT_GT(box.GetBlock(0)->GetBottom(), box.GetRect().bottom);
}

}  // namespace
