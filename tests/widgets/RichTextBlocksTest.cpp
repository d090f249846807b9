// Rich text blocks on the monospace font: cutting at a width (after the last blank that fits,
// or in the middle of a word), cutting with an ellipsis, the break kinds' sizes and texts,
// merging, deleting at the ends, a block without a font, and a copied style outliving its
// source.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "widgets/NewLineBlock.h"
#include "widgets/ReturnCaretBlock.h"
#include "widgets/RichTextFixture.h"
#include "widgets/SplitterBlock.h"
#include "widgets/TextBlockBase.h"

namespace {

using zelgame::CTextBlockBase;

// The device has to start between the base SetUp, which makes the scratch data directory, and
// Prepare, which loads the settings and the font into the running render system.
class RichTextBlocksTest : public moru_test::CRichTextTest {
 protected:
  void SetUp() override {
    CRichTextTest::SetUp();
    ASSERT_TRUE(InitRecording(640, 480));
    Prepare();
  }
};

TEST_F(RichTextBlocksTest, MonospaceWidthIsACountOfAdvances) {
  CTextBlockBase block(L"abcdef", Style());
  const auto r = block.Measure(0.0f);
  EXPECT_FLOAT_EQ(r.width, 6 * Advance());
  EXPECT_GT(r.height, 0.0f);
}

// Cut leaves the kept part in the block itself and returns the rest as a new block, which the
// caller owns. A null result means no rest: either the whole text fitted, or the ellipsis replaced
// what did not.
TEST_F(RichTextBlocksTest, CutsAtAWidth) {
  struct SCase {
    const wchar_t* text;
    float advances;
    bool ellipsis;
    const wchar_t* kept;
    const wchar_t* rest;  // null: none returned
  };
  // At 8 advances "hello wo" would fit, so the cut goes back to just after the blank: "hello " and
  // "world". "abcdef" has no blank to go back to and is split after its third letter. With an
  // ellipsis, 8 advances less 3 for the dots leave 5 letters. At 2 advances no letter is left, yet
  // all three dots stay, wider than the width asked for.
  const SCase cases[] = {
      {L"hello world", 8.0f, false, L"hello ", L"world"},
      {L"abcdef", 3.0f, false, L"abc", L"def"},
      {L"abcdef", 6.0f, false, L"abcdef", nullptr},
      // Three dots' width removed from what fits, then the dots.
      {L"abcdefghij", 8.0f, true, L"abcde...", nullptr},
      {L"abcdef", 2.0f, true, L"...", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " at " << c.advances);
    CTextBlockBase block(c.text, Style());
    block.Measure(0.0f);
    // The extra half unit keeps rounding from losing a character that ends exactly at the width.
    std::unique_ptr<CTextBlockBase> rest(block.Cut(c.advances * Advance() + 0.5f, c.ellipsis));
    EXPECT_EQ(block.GetTextStr(), c.kept);
    // Cut must bring the width up to date itself, dots included, as Measure is not called again
    // here.
    EXPECT_FLOAT_EQ(block.GetWidth(), float(block.GetTextStr().size()) * Advance());
    if (!c.rest) {
      EXPECT_EQ(rest, nullptr);
      continue;
    }
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetTextStr(), c.rest);
    EXPECT_TRUE(rest->GetEditable());
    EXPECT_TRUE(rest->SameStyle(block));
  }
}

TEST_F(RichTextBlocksTest, BreakKindsMeasureZeroAndGiveTheirTexts) {
  zelgame::CNewLineBlock newLine;
  zelgame::CReturnCaretBlock carriage;
  // The casts give both list elements one pointer type, without which the loop's list would not
  // compile.
  for (zelgame::CTextBlockBase* b : {static_cast<CTextBlockBase*>(&newLine), static_cast<CTextBlockBase*>(&carriage)}) {
    b->MoveTo(37.0f, -12.0f);
    const auto r = b->Measure(0.5f);
    EXPECT_FLOAT_EQ(r.width, 0.0f);
    EXPECT_FLOAT_EQ(r.height, 0.0f);
    EXPECT_FLOAT_EQ(r.left, 37.0f);
    EXPECT_EQ(b->GetMaxCursorPos(), 1);
    EXPECT_FALSE(b->GetEditable());
    EXPECT_EQ(b->Cut(1.0f, false), nullptr);
  }
  EXPECT_STREQ(newLine.GetText(), L"\r\n");
  EXPECT_STREQ(carriage.GetText(), L"");
  EXPECT_EQ(newLine.GetElementType(), zelgame::ET_NEW_LINE);
  EXPECT_EQ(carriage.GetElementType(), zelgame::ET_RETURN_CARET);
}

// Each Style() call makes its own CFont, so a and b merge although their font pointers differ. The
// name alone keeps `other` apart, since its font and colours are set alike.
TEST_F(RichTextBlocksTest, EqualStylesMergeASplitterNever) {
  CTextBlockBase a(L"ab", Style()), b(L"cd", Style()), other(L"ef", Style(L"other"));
  zelgame::CSplitterBlock splitter(L"|", Style());
  EXPECT_FALSE(a.Concat(other));
  EXPECT_FALSE(a.Concat(splitter));
  EXPECT_FALSE(splitter.Concat(a));
  EXPECT_TRUE(a.Concat(b));
  EXPECT_EQ(a.GetTextStr(), L"abcd");
  // Concat left b usable and unchanged, so the flag is now the only difference in style or
  // settings from the merge that succeeded above.
  b.SetSelectable(true);
  EXPECT_FALSE(a.Concat(b)) << "flags take part";
  splitter.SetEditable(true);
  EXPECT_FALSE(splitter.GetEditable());
  EXPECT_EQ(splitter.GetMaxCursorPos(), 1);
  EXPECT_EQ(splitter.GetTextLength(), 1);
  EXPECT_EQ(splitter.Cut(0.0f, false), nullptr);
}

// The second argument gives the direction: 0 deletes the character at the position, 1 the one
// before it. So 1 at the start, and 0 at or past the end, find nothing to delete.
TEST_F(RichTextBlocksTest, DeletingAtTheEndsChangesNothing) {
  CTextBlockBase block(L"abc", Style());
  block.DeleteCharCallback(0, 1);
  block.DeleteCharCallback(3, 0);
  block.DeleteCharCallback(99, 0);
  EXPECT_EQ(block.GetTextStr(), L"abc");
  // From "abc", the first call removes "b" and leaves "ac"; the second removes the "a" before
  // position 1.
  block.DeleteCharCallback(1, 0);
  block.DeleteCharCallback(1, 1);
  EXPECT_EQ(block.GetTextStr(), L"c");
}

TEST_F(RichTextBlocksTest, WithoutAFontNothingMeasuresOrCuts) {
  CTextBlockBase block(L"hello world", zelgame::CBaseTextBlockStyle());
  const auto r = block.Measure(0.0f);
  EXPECT_FLOAT_EQ(r.width, 0.0f);
  EXPECT_FLOAT_EQ(r.height, 0.0f);
  // A null rest here does not mean that the text fitted: without a font there are no widths to cut
  // by, and the text stays whole.
  EXPECT_EQ(block.Cut(1.0f, false), nullptr);
  EXPECT_EQ(block.GetTextStr(), L"hello world");
  EXPECT_FLOAT_EQ(block.GetDepth(), 0.0f);
  EXPECT_EQ(block.Render(), 0);
}

TEST_F(RichTextBlocksTest, ACopiedStyleDrawsAfterItsSourceIsGone) {
  auto source = std::make_unique<zelgame::CBaseTextBlockStyle>(Style());
  CTextBlockBase block(L"still here", *source);
  // The source goes before the first Measure and Render, so both can work only from what the block
  // copied in its constructor.
  source.reset();
  block.MoveTo(0.0f, 0.0f);
  block.Measure(0.0f);
  const int before = CountCalls("DrawPrimitive");
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(block.Render(), 0) << Log();
  m_render->EndRender();
  // Counted after EndRender, so that a draw held back until then is included.
  EXPECT_GT(CountCalls("DrawPrimitive"), before) << Log();
}

TEST_F(RichTextBlocksTest, ALoadedLayoutRectangleIsScaledOrTakenFromTheModel) {
  // Twice the design size on screen: 640 by 480 pixels for a 320 by 240 design.
  const float fovX = m_render->GetOrthoFovX(), fovY = m_render->GetOrthoFovY();
  m_render->Set2DOrthoInfo(320.0f, 240.0f);
  // The scale is worked out from the ortho size only when this is called, so it follows each
  // Set2DOrthoInfo. Here 640 / 320 gives 2, and the first case's left of 10 becomes 20; the
  // model's -40 in the second stays unscaled.
  zelgame::CalculateInterfaceKoef();
  ASSERT_FLOAT_EQ(zelgame::GetKW(), 2.0f);
  const struct {
    const char* name;
    const char* xml;
    float left, top, right, bottom;
  } cases[] = {
      {"a given rectangle is scaled", R"(<TextBlock><Text Value="hi"><Rect left="10" top="20" right="110" bottom="-20"/></Text></TextBlock>)",
       20, 40, 220, -40},
      {"an empty one is the model's",
       R"(<TextBlock><BaseProperty><TriggerMouse><Rect left="-40" top="10" right="40" bottom="-10"/></TriggerMouse></BaseProperty><Text Value="hi"/></TextBlock>)",
       -40, 10, 40, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zelxml::TiXmlDocument doc;
    doc.Parse(c.xml);
    // Starts empty, so "hi" can only have come from the XML.
    CTextBlockBase block(L"", Style());
    ASSERT_EQ(block.LoadProperty(doc.RootElement(), 0, 0), 0) << Log();
    EXPECT_EQ(block.GetTextStr(), L"hi");
    const zelmath::Rect2<float>& r = block.GetLayout().Rect;
    EXPECT_FLOAT_EQ(r.left, c.left);
    EXPECT_FLOAT_EQ(r.top, c.top);
    EXPECT_FLOAT_EQ(r.right, c.right);
    EXPECT_FLOAT_EQ(r.bottom, c.bottom);
    EXPECT_FLOAT_EQ(r.width, c.right - c.left);
  }
  // The scale is global and would carry over into later tests, so both the ortho size and the
  // scale are put back.
  m_render->Set2DOrthoInfo(fovX, fovY);
  zelgame::CalculateInterfaceKoef();
}

}  // namespace
