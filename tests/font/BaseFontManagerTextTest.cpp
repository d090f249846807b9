// Text layout and measuring on the hand-made font of CHandFontTest; quads are read back from
// the handle's buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/Font.h"
#include "font/FontFixture.h"

using moru_test::CFontTest;
using zelcore::CBaseFontManager;
using zelcore::CFont;
using Rect = zelmath::Rect2<float>;

namespace {


}  // namespace

using TextLayoutTest = moru_test::CHandFontTest;
using moru_test::SQuad;

// One row of the layout table. The rows use flag bits 1 for centre, 2 for right, 4 for vertical
// centre and 8 for bottom. quads counts drawn glyphs, so line breaks and carriage returns in the
// text are not part of it.
struct SLayoutCase {
  const char* what;
  std::wstring text;
  DWORD flags;
  int quads;
  float firstLeft, firstTop;  // before the pixel offsets
  float lastLeft, lastTop;
};

// TextLayoutTest already brings the gtest Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class TextLayoutTableTest : public TextLayoutTest, public ::testing::WithParamInterface<SLayoutCase> {};

// The layout box is the rectangle grown by one pixel: (9, 19) to (111, 81).
TEST_P(TextLayoutTableTest, QuadsLandWhereTheAdvancesPutThem) {
  const SLayoutCase& c = GetParam();
  ASSERT_EQ(Draw(c.text, c.flags), 1) << Log();
  const std::vector<SQuad> q = Quads();
  // This has to stop the test on a mismatch, because front() and back() below are undefined on an
  // empty vector.
  ASSERT_EQ(int(q.size()), c.quads);
  EXPECT_FLOAT_EQ(q.front().left, c.firstLeft + m_ax);
  EXPECT_FLOAT_EQ(q.front().top, c.firstTop + m_ay);
  // The last quad shows that advances and line steps add up: in "a\n\nb" the b starts a new line
  // at 9, and its top is 19 + 10 + 1 + 10 + 1 = 41.
  EXPECT_FLOAT_EQ(q.back().left, c.lastLeft + m_ax);
  EXPECT_FLOAT_EQ(q.back().top, c.lastTop + m_ay);
  EXPECT_FLOAT_EQ(q.front().bottom - q.front().top, 10.0f);
  EXPECT_EQ(LogCount("Long draw text"), 0);
}

// "ab" is 5 + 1 + 7 = 13 wide, so right alignment starts it at 111 - 13 = 98 and b follows at 98 +
// 6 = 104. Flags 3 and 12 set two alignments at once to pin which one wins. The what strings
// become test names, so they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLayoutTableTest,
    ::testing::Values(
        // 'b' follows 'a' by its advance 5 and the interval 1.
        SLayoutCase{"TwoLetters", L"ab", 0, 2, 9, 19, 15, 19},
        // A trailing line break adds no line: bottom alignment puts the one line at 81 - 10.
        SLayoutCase{"TrailingBreakBottom", L"ab\n", 8, 2, 9, 71, 15, 71},
        SLayoutCase{"BottomWinsOverVerticalCentre", L"ab", 12, 2, 9, 71, 15, 71},
        // Two breaks make an empty line: 10 + gap 1 + 10 + gap 1.
        SLayoutCase{"EmptyLineInTheMiddle", L"a\n\nb", 0, 2, 9, 19, 9, 41},
        SLayoutCase{"Right", L"ab", 2, 2, 98, 19, 104, 19},
        SLayoutCase{"RightWinsOverCentre", L"ab", 3, 2, 98, 19, 104, 19},
        // (102 - 13) / 2 + 9 = 53.5, rounded with halves toward zero.
        SLayoutCase{"Centre", L"ab", 1, 2, 53, 19, 59, 19},
        // (62 - 10) / 2 + 19 = 45.
        SLayoutCase{"VerticalCentre", L"ab", 4, 2, 9, 45, 15, 45},
        SLayoutCase{"CarriageReturnIsSkipped", L"a\rb", 0, 2, 9, 19, 15, 19}),
    [](const ::testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.what); });

// Two separate limits: the glyphs one line can hold, and the glyph count a handle was created
// with.
TEST_F(TextLayoutTest, ALineKeeps350GlyphsAndTheHandleItsCapacity) {
  ASSERT_EQ(Draw(std::wstring(352, L'a'), 0), 1);
  EXPECT_EQ(m_font.GetGlyphCount(), 350);
  // Each glyph past the limit logs its own message: 352 - 350 = 2. The draw still returns 1.
  EXPECT_EQ(LogCount("RenderTextPr. Long draw text!!!"), 2);

  CFont small;
  ASSERT_EQ(Fonts().CreateFontW(small, L"T", 0, 10, 1), S_OK);
  const Rect box(0, 0, 500, 100);
  // Twenty b's need 20 * 7 + 19 = 159 of the 500 units and stay far below 350 glyphs, so the
  // handle's capacity of 10 is what cuts the text.
  ASSERT_EQ(Fonts().RenderTextPr(small, box, std::wstring(20, L'b').c_str(), 0, box, 0xFFFFFFFFu, 0, 0, 0, 0), 1);
  EXPECT_EQ(small.GetGlyphCount(), 10);
}

TEST_F(TextLayoutTest, ANewColourAloneDoesNotRebuildTheQuads) {
  ASSERT_EQ(Draw(L"ab", 0, 0xFF0000FFu), 1);
  // Mark the buffer: a rebuild would overwrite the mark.
  float* v = nullptr;
  ASSERT_TRUE(m_font.GetVertexBuffer().Lock(0, 120u, reinterpret_cast<void**>(&v), 0));
  // No layout in this test can produce -777, so finding it later proves that the vertices were
  // left alone.
  v[0] = -777.0f;
  m_font.GetVertexBuffer().Unlock();
  // Text and flags match the first draw; the colour is the one thing that differs.
  ASSERT_EQ(Draw(L"ab", 0, 0x80FF0000u), 1);
  EXPECT_FLOAT_EQ(Quads()[0].left + 0.0f, Quads()[0].left);
  // The buffer is locked again because the pointer from the earlier lock must not be used after
  // Unlock.
  ASSERT_TRUE(m_font.GetVertexBuffer().Lock(0, 120u, reinterpret_cast<void**>(&v), 0));
  EXPECT_FLOAT_EQ(v[0], -777.0f) << "the colour change rebuilt the vertices";
  m_font.GetVertexBuffer().Unlock();
  EXPECT_EQ(m_font.GetColor(), 0x80FF0000u);
  // The colour is packed as alpha, red, green, blue: in 0x80FF0000 the red byte is FF, which
  // becomes 1.0 in the material.
  EXPECT_FLOAT_EQ(m_font.GetColorMaterial().Diffuse.r, 1.0f);
  // A layout change does rebuild.
  m_font.SetScaleX(2.0f);
  ASSERT_EQ(Draw(L"ab", 0, 0x80FF0000u), 1);
  // The left edge is back at 9 plus the offset, so the rebuild has overwritten the mark.
  EXPECT_FLOAT_EQ(Quads()[0].left, 9 + m_ax);
  EXPECT_FLOAT_EQ(Quads()[1].left, 9 + 10 + 2 + m_ax) << "advance 10 and interval 2 at scale 2";
}

TEST_F(TextLayoutTest, AMissingCharacterDrawsAsTheWhiteSquareAndIsLoggedOncePerLayout) {
  ASSERT_EQ(Draw(L"a\u4E00", 0), 1);
  std::vector<SQuad> q = Quads();
  ASSERT_EQ(q.size(), 2u);
  // The hand-made font has no glyph for U+4E00 (19968 in decimal), so the quad takes the texture
  // position of U+25A1, which starts at x = 28 of 64.
  EXPECT_FLOAT_EQ(q[1].u0, 28.0f / 64.0f);
  EXPECT_FLOAT_EQ(q[1].right - q[1].left, 6.0f);
  EXPECT_EQ(LogCount("No find symbol code = 19968 FontName = T"), 1);
  ASSERT_EQ(Draw(L"a\u4E00", 0), 1);
  EXPECT_EQ(LogCount("No find symbol code = 19968"), 1) << "an unchanged draw lays nothing out";
  // ReInit makes the next draw lay the same text out again, which is why the message count rises
  // to 2 below.
  m_font.ReInit();
  ASSERT_EQ(Draw(L"a\u4E00", 0), 1);
  EXPECT_EQ(LogCount("No find symbol code = 19968"), 2);
  float w = 0, h = 0;
  EXPECT_EQ(Fonts().GetTextLength(m_font, 0, 0, L"\u4E00", w, h), 1);
  EXPECT_EQ(LogCount("No find symbol code = 19968"), 2) << "measuring does not report";
}

TEST_F(TextLayoutTest, CentreOfASymbolChecksTheQuadsWritten) {
  zelmath::Vec3<float> centre;
  const Rect box(10, 20, 110, 80);
  ASSERT_EQ(Fonts().GetCenterSymbol(m_font, 0, 0, 0, box, L"ab", 0, box, 0, 1, centre), 1);
  // The b starts at 15 and is 7 wide, so its middle is 15 + 3.5. The expected value carries the
  // pixel offset twice, once more than a quad's left edge does.
  EXPECT_FLOAT_EQ(centre.x, 15 + 3.5f + 2 * m_ax);
  // Four characters but only two quads: indexes 2 and 3 have no quad to read.
  EXPECT_EQ(Fonts().GetCenterSymbol(m_font, 0, 0, 0, box, L"a\n\nb", 0, box, 0, 1, centre), 1);
  // The index counts quads, not characters: 1 finds the b although character 1 is a line break,
  // while 3 fails although the text has a character there.
  EXPECT_EQ(Fonts().GetCenterSymbol(m_font, 0, 0, 0, box, L"a\n\nb", 0, box, 0, 3, centre), 0);
  EXPECT_EQ(Fonts().GetCenterSymbol(m_font, 0, 0, 0, box, L"a\n\nb", 0, box, 0, 4, centre), 0);
  EXPECT_EQ(Fonts().GetCenterSymbol(m_font, 0, 0, 0, box, L"a\n\nb", 0, box, 0, -1, centre), 0);
}

TEST_F(TextLayoutTest, MeasuringAddsAdvancesIntervalsLineHeightsAndGaps) {
  // Width is that of the widest line and height runs over all lines: "a\nab" gives max(5, 13) = 13
  // and 10 + 1 + 10 = 21.
  struct SCase {
    std::wstring text;
    float width, height;
  } cases[] = {
      {L"ab", 13, 10},
      {L"ab\n", 13, 10},
      {L"a\n\nb", 7, 32},
      {L"a\nab", 13, 21},
      {L"", 0, 0},
  };
  for (const SCase& c : cases) {
    // Starting from -1 proves that the call writes both results, even the zeros of the empty text.
    float w = -1, h = -1;
    ASSERT_EQ(Fonts().GetTextLength(m_font, 0, 0, c.text.c_str(), w, h), 1);
    EXPECT_FLOAT_EQ(w, c.width) << moru_test::Narrow(c.text);
    EXPECT_FLOAT_EQ(h, c.height) << moru_test::Narrow(c.text);
    // Kind 1 gives design units: divided by the interface factors.
    ASSERT_EQ(Fonts().GetTextLength(m_font, 0, 1, c.text.c_str(), w, h), 1);
    EXPECT_FLOAT_EQ(w, c.width / Fonts().GetKW());
    EXPECT_FLOAT_EQ(h, c.height / Fonts().GetKH());
  }
  float w = 0, h = 0;
  // All of "abab" would measure 5 + 1 + 7 + 1 + 5 + 1 + 7 = 27; the count of 2 leaves 13.
  ASSERT_EQ(Fonts().GetTextLength(m_font, 0, 0, L"abab", 2, w, h), 1);
  EXPECT_FLOAT_EQ(w, 13.0f) << "a count limits the characters";
  // The handle's form with a count measures the same.
  w = 0;
  ASSERT_EQ(m_font.GetTextLength(0, 0, L"abab", 2, w, h), 1);
  EXPECT_FLOAT_EQ(w, 13.0f);

  // The result is the number of leading characters that fit, with an exact fit accepted: 13 holds
  // "ab", 12 just "a". A carriage return is counted but takes no width, and counting stops before
  // a line break.
  struct SFit {
    std::wstring text;
    float width;
    int fits;
  } fits[] = {{L"abab", 12, 1}, {L"abab", 13, 2}, {L"abab", 100, 4}, {L"b", 3, 0}, {L"a\rb", 13, 3}, {L"ab\nab", 100, 2}};
  for (const SFit& f : fits)
    EXPECT_EQ(Fonts().TestTextWidth(m_font, 0, 0, f.text.c_str(), f.width), f.fits) << moru_test::Narrow(f.text) << " " << f.width;
  // With kind 1 the width is given in design units, so 13 / KW has to count as 13 raster units
  // again.
  EXPECT_EQ(Fonts().TestTextWidth(m_font, 0, 1, L"abab", 13.0f / Fonts().GetKW()), 2);
}

struct SRtlCase {
  const char* what;
  std::wstring source;
  std::wstring visual;
};

// BuildRTLText is static and works on strings alone, so this needs neither the font fixture nor a
// renderer.
class RightToLeftTest : public ::testing::TestWithParam<SRtlCase> {};

TEST_P(RightToLeftTest, RebuildsIntoVisualOrder) {
  std::wstring out;
  CBaseFontManager::BuildRTLText(GetParam().source, out);
  EXPECT_EQ(out, GetParam().visual);
}

// Text without right-to-left letters comes back unchanged. Line breaks stay in place and each line
// is reordered by itself, so the "!" moves ahead of its Hebrew letter without leaving its line.
INSTANTIATE_TEST_SUITE_P(
    Texts, RightToLeftTest,
    ::testing::Values(
        // Letters reversed, brackets mirrored so that they still open toward the word.
        SRtlCase{"BracketedHebrewWord", L"\u05D0\u05D1 (\u05D2\u05D3)", L"(\u05D3\u05D2) \u05D1\u05D0"},
        // A Latin word keeps its order between Hebrew words.
        SRtlCase{"LatinWordInside", L"\u05D0 abc \u05D1", L"\u05D1 abc \u05D0"},
        SRtlCase{"LatinOnly", L"ab (cd)", L"ab (cd)"},
        SRtlCase{"EachLineOnItsOwn", L"\u05D0\u05D1\n\u05D2!", L"\u05D1\u05D0\n!\u05D2"}),
    [](const ::testing::TestParamInfo<SRtlCase>& info) { return std::string(info.param.what); });

TEST_F(TextLayoutTest, ARightToLeftHandleDrawsHebrewReversedAndLatinInOrder) {
  ASSERT_EQ(Draw(L"ab (\u05D0\u05D1)", 0), 1);
  EXPECT_FLOAT_EQ(Quads()[0].u0, 0.0f) << "left to right first: 'a' leads";
  m_font.SetEnableRTLWriting(1);  // the same text again, now laid out right to left
  // Visual order "(בא) ab": '(' at 9, ב at 13, א at 19, ')' at 25, space 29, 'a' 33, 'b' 39.
  ASSERT_EQ(Draw(L"ab (\u05D0\u05D1)", 0), 1);
  std::vector<SQuad> q = Quads();
  // The space gets a quad too, so all seven characters are counted and the indexes below match
  // visual positions.
  ASSERT_EQ(q.size(), 7u);
  // This quad comes from the last character of the source, the ")", which is mirrored into "("
  // when it moves to the front.
  EXPECT_FLOAT_EQ(q[0].u0, 20.0f / 64.0f) << "the first quad is the opening bracket";
  EXPECT_FLOAT_EQ(q[1].u0, 8.0f / 64.0f) << "then bet";
  EXPECT_FLOAT_EQ(q[2].u0, 0.0f);
  // Alef and 'a' both start at u = 0, so the texture row tells them apart: 16 for alef, 0 for 'a'.
  EXPECT_FLOAT_EQ(q[2].v0, 16.0f / 64.0f) << "then alef";
  EXPECT_FLOAT_EQ(q[3].u0, 24.0f / 64.0f) << "then the closing bracket";
  EXPECT_FLOAT_EQ(q[5].u0, 0.0f);
  EXPECT_FLOAT_EQ(q[5].v0, 0.0f) << "'a' before 'b'";
  EXPECT_FLOAT_EQ(q[6].u0, 8.0f / 64.0f);
  // Each step is an advance plus the interval 1: 9 + 4 + 6 + 6 + 4 + 4 + 6 = 39.
  EXPECT_FLOAT_EQ(q[6].left, 39 + m_ax);
}

// Caret positions and hit tests on "ab" (a: 0..5, b: 6..13) and "a\nab" (lines 10 high, gap 1).
TEST_F(TextLayoutTest, CaretsAndHitTestsMatchTheAdvancesInEveryCoordinateKind) {
  // Interface factors 2 and 4, so that every conversion shows.
  m_render->Set2DOrthoInfo(32.0f, 12.0f);
  // The new ortho size reaches the factors through this call, so it must come before they are
  // read. Having different factors for x and y also exposes a mix-up of the two.
  m_render->CalculateInterfaceKoef();
  ASSERT_FLOAT_EQ(Fonts().GetKW(), 2.0f);
  ASSERT_FLOAT_EQ(Fonts().GetKH(), 4.0f);
  const float kw = Fonts().GetKW(), kh = Fonts().GetKH();
  // The caret is the right edge of the indexed character within its line. An index past the end
  // uses the last character, and -1 gives the line start. Right alignment gives 100 - 13 + 5 = 92;
  // centring gives 43.5 + 5 = 48.5, not rounded as the quads are.
  struct SX {
    const wchar_t* text;
    int index;
    float width;
    DWORD flags;
    float caret;  // raster units
  } xs[] = {{L"ab", 0, 100, 0, 5},      {L"ab", 1, 100, 0, 13},     {L"ab", 5, 100, 0, 13},
            {L"ab", -1, 100, 0, 0},     {L"ab", 0, 100, 2, 92},     {L"ab", 0, 100, 1, 48.5f},
            {L"a\nab", 2, 100, 0, 5},   {L"a\nab", 3, 100, 0, 13}};
  for (const SX& c : xs) {
    SCOPED_TRACE(moru_test::Narrow(c.text) + " index " + std::to_string(c.index));
    // The second argument is the kind of the width passed in and the third the kind of the result.
    // A first argument of 1 multiplies the raster result by the factor.
    EXPECT_FLOAT_EQ(m_font.GetXChar(0, 0, 0, c.text, c.index, c.width, c.flags), c.caret);
    EXPECT_FLOAT_EQ(m_font.GetXChar(0, 0, 1, c.text, c.index, c.width, c.flags), c.caret / kw);
    EXPECT_FLOAT_EQ(m_font.GetXChar(0, 1, 2, c.text, c.index, c.width / kw, c.flags), c.caret / kw);
    EXPECT_FLOAT_EQ(m_font.GetXChar(1, 0, 0, c.text, c.index, c.width, c.flags), c.caret * kw);
  }
  EXPECT_FLOAT_EQ(m_font.GetXChar(0, 0, 1, L"", 0, 100, 1), 50.0f) << "an empty text is not converted";

  // A hit moves to the next character at the middle of its glyph: a spans 0 to 5, so 2 gives -1
  // and 3 gives 0. Beyond the text the result is the text length, 2. Right-aligned text starts at
  // 87, so 90 is 3 units into the a.
  struct SHit {
    float x;
    DWORD flags;
    int index;
  } hits[] = {{0, 0, -1}, {2, 0, -1}, {3, 0, 0}, {7, 0, 0}, {10, 0, 1}, {50, 0, 2}, {80, 2, -1}, {90, 2, 0}};
  for (const SHit& h : hits) {
    EXPECT_EQ(m_font.GetIndexChar(0, 0, L"ab", h.x, 100, h.flags), h.index) << h.x << " flags " << h.flags;
    EXPECT_EQ(m_font.GetIndexChar(0, 1, L"ab", h.x / kw, 100 / kw, h.flags), h.index) << h.x;
  }
  EXPECT_EQ(m_font.GetIndexChar(0, 0, L"", 5, 100, 0), -1);

  // The result is the bottom of the line; -1 gives the top of the text and a line past the end
  // uses the last. The text is 21 high, so bottom alignment starts it at 79 and vertical centring
  // at 39.5.
  struct SY {
    int line;
    DWORD flags;
    float y;
  } ys[] = {{0, 0, 10}, {1, 0, 21}, {5, 0, 21}, {-1, 0, 0}, {0, 8, 89}, {-1, 8, 79}, {-1, 4, 39.5f}};
  for (const SY& c : ys) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " flags " + std::to_string(c.flags));
    EXPECT_FLOAT_EQ(m_font.GetYLine(0, 0, 0, L"a\nab", c.line, 100, c.flags), c.y);
    EXPECT_FLOAT_EQ(m_font.GetYLine(0, 0, 1, L"a\nab", c.line, 100, c.flags), c.y / kh);
    // Result kind 2 turns the sign of y as well as dividing by the factor; the x counterpart above
    // keeps its sign.
    EXPECT_FLOAT_EQ(m_font.GetYLine(0, 1, 2, L"a\nab", c.line, 100 / kh, c.flags), -(c.y / kh));
    EXPECT_FLOAT_EQ(m_font.GetYLine(1, 0, 1, L"a\nab", c.line, 100, c.flags), -c.y);
  }
  // Below the text the answer is the last line, unlike GetIndexChar, which goes one past the last
  // character.
  struct SLine {
    float y;
    int line;
  } lines[] = {{-1, -1}, {5, 0}, {15, 1}, {50, 1}};
  for (const SLine& c : lines) {
    EXPECT_EQ(m_font.GetIndexLine(0, 0, L"a\nab", c.y, 100, 0), c.line) << c.y;
    EXPECT_EQ(m_font.GetIndexLine(0, 1, L"a\nab", c.y / kh, 100 / kh, 0), c.line) << c.y;
  }
  // Whole lines only, line breaks counted: 2 + 3 characters fit 25 (lines end at 10, 21, 32).
  EXPECT_EQ(m_font.TestTextHeight(0, 0, L"a\nab\nb", 25), 5);
  // A height of 9 is less than the first line's 10, so not even that line counts.
  EXPECT_EQ(m_font.TestTextHeight(0, 0, L"a\nab\nb", 9), 0);
  EXPECT_EQ(m_font.TestTextHeight(0, 0, L"a\nab\nb", 40), 6);
  EXPECT_EQ(m_font.TestTextHeight(0, 1, L"a\nab\nb", 25 / kh), 5);
  EXPECT_FLOAT_EQ(m_font.GetHeightFirstChar(0, 0), 10.0f);
  EXPECT_FLOAT_EQ(m_font.GetHeightFirstChar(0, 1), 10.0f / kh);
  EXPECT_FLOAT_EQ(m_font.GetIntervalXFirstChar(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(m_font.GetIntervalYFirstChar(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(m_font.GetIntervalX(0, 0, L'a', L'\n'), 1.0f);
  // Asked about the line break itself, the vertical interval is 0, although the first character's
  // is 1.
  EXPECT_FLOAT_EQ(m_font.GetIntervalY(0, 0, L'\n'), 0.0f);
}

TEST_F(TextLayoutTest, ClippingDropsGlyphsOutsideTheClipBoxAndLayoutStopsAtTheHundredthLine) {
  // Clip box 9..31 wide: a 9..14, b 15..22, a 23..28 fit; the last b (29..36) does not.
  const Rect layout(10, 20, 110, 80), clip(10, 20, 30, 80);
  // The 1 after the text turns clipping on; the earlier calls pass 0 there.
  ASSERT_EQ(Fonts().RenderTextPr(m_font, layout, L"abab", 1, clip, 0xFFFFFFFFu, 0, 0, 0, 0), 1);
  EXPECT_EQ(m_font.GetGlyphCount(), 3);
  // A clip box above the text drops every glyph.
  m_font.ReInit();
  ASSERT_EQ(Fonts().RenderTextPr(m_font, layout, L"abab", 1, Rect(10, 0, 110, 5), 0xFFFFFFFFu, 0, 0, 0, 0), 1);
  // The text starts at 19, below the clip box, which ends near 5. Dropping every glyph still
  // counts as a successful draw.
  EXPECT_EQ(m_font.GetGlyphCount(), 0);
  // 150 lines of one glyph: the line table ends after the 99th break.
  std::wstring lines;
  for (int i = 0; i < 150; ++i) lines += L"a\n";
  // At 11 units a line, 150 lines need about 1650 of the 5000 available, and the clip flag is 0,
  // so the box is not what ends the layout.
  ASSERT_EQ(Fonts().RenderTextPr(m_font, Rect(0, 0, 100, 5000), lines.c_str(), 0, Rect(0, 0, 100, 5000), 0xFFFFFFFFu,
                                 0, 0, 0, 0),
            1);
  EXPECT_EQ(m_font.GetGlyphCount(), 99);
}
