// Line breaking of the font handle on the hand-made font ('a' 5, 'b' 7, space 3, anything
// missing 6, spacing 1): the word split, wrapping with the newline modes and the prefix, words
// wider than the box, and fitting by scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/Font.h"
#include "font/FontFixture.h"

using zelcore::CFont;
using zelcore::STextWord;

namespace {

struct SWordCase {
  const char* what;
  std::wstring text;
  std::vector<std::pair<std::wstring, int>> words;
};

std::string Show(const std::vector<std::pair<std::wstring, int>>& words) {
  std::string out;
  for (const auto& w : words) out += "[" + moru_test::Narrow(w.first) + "|" + std::to_string(w.second) + "]";
  return out;
}

}  // namespace

class FontWordSplitTest : public ::testing::TestWithParam<SWordCase> {};

TEST_P(FontWordSplitTest, SplitsIntoWordsWithTheirSeparators) {
  CFont::FindSlova(GetParam().text);
  std::vector<std::pair<std::wstring, int>> got;
  for (const STextWord& w : CFont::GetWords()) {
    EXPECT_EQ(w.length, int(w.text.size()));
    got.emplace_back(w.text, w.kind);
  }
  EXPECT_EQ(Show(got), Show(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FontWordSplitTest,
    ::testing::Values(
        SWordCase{"DigitGroupsStayOneWord", L"1,000,000 word", {{L"1,000,000 ", 0}, {L"word", 2}}},
        SWordCase{"DecimalPoint", L"3.14", {{L"3.14", 2}}},
        SWordCase{"LetterSemicolonLetter", L"a;b", {{L"a;", 0}, {L"b", 2}}},
        SWordCase{"EndingInASeparator", L"ab.", {{L"ab.", 0}}},
        SWordCase{"CarriageReturnAndBreak", L"\r\n", {{L"\r", 0}, {L"\n", 1}}},
        SWordCase{"BreakInsideAWord", L"ab\nab", {{L"ab", 0}, {L"\n", 1}, {L"ab", 2}}},
        // A katakana run splits before each character of the word-start set.
        SWordCase{"KatakanaWordStarts", L"\u30A2\u30A3\u30AB\u30AD",
                  {{L"\u30A2\u30A3", 0}, {L"\u30AB", 0}, {L"\u30AD", 2}}}),
    [](const ::testing::TestParamInfo<SWordCase>& info) { return std::string(info.param.what); });

struct SBreakCase {
  const char* what;
  std::wstring text;
  float width;
  int newlineMode;
  std::wstring prefix;
  std::wstring expected;
};

class FontLineBreakTest : public moru_test::CHandFontTest, public ::testing::WithParamInterface<SBreakCase> {};

TEST_P(FontLineBreakTest, BreaksAsTheWidthsAddUp) {
  const SBreakCase& c = GetParam();
  const wchar_t* out = m_font.InsertPerenos(0, 0, c.text.c_str(), c.width, c.newlineMode,
                                            c.prefix.empty() ? nullptr : c.prefix.c_str(), 0, 0.0f, 1.0f);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(moru_test::Narrow(out), moru_test::Narrow(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FontLineBreakTest,
    ::testing::Values(
        // "ab." "\n" "ab" "\n" "ab": mode 1 keeps both breaks, 3 only the one after the full stop,
        // 2 makes both spaces, 0 drops them.
        SBreakCase{"NewlineModeKeep", L"ab.\nab\nab", 1000, 1, L"", L"ab.\nab\nab"},
        SBreakCase{"NewlineModeSentences", L"ab.\nab\nab", 1000, 3, L"", L"ab.\nab ab"},
        SBreakCase{"NewlineModeSpaces", L"ab.\nab\nab", 1000, 2, L"", L"ab. ab ab"},
        SBreakCase{"NewlineModeDrop", L"ab.\nab\nab", 1000, 0, L"", L"ab.abab"},
        // "ab " is 17 wide; a second one does not fit 30: the space becomes the break, and the
        // prefix starts the wrapped lines but not the line after the text's own break.
        SBreakCase{"PrefixOnWrappedLinesOnly", L"ab ab ab\nab", 30, 1, L"-", L"ab\n-ab\n-ab\nab"},
        // 17 + 1 + 13 = 31: the last word fits exactly.
        SBreakCase{"NoPrefix", L"ab ab ab", 31, 1, L"", L"ab\nab ab"},
        // A word that fits only without its trailing space ends the line there.
        SBreakCase{"TrailingSpaceDropped", L"ab ab b", 32, 1, L"", L"ab ab\nb"},
        // Wider than the box: on its own line, whole.
        SBreakCase{"OverWideWord", L"a bbbbbb", 20, 1, L"", L"a\nbbbbbb"},
        // Not one character fits the rest of the line: split character by character.
        SBreakCase{"NothingFitsSplitsCharacters", L"a bb", 6, 1, L"", L"a\nb\nb"}),
    [](const ::testing::TestParamInfo<SBreakCase>& info) { return std::string(info.param.what); });

TEST_F(FontLineBreakTest, FittingByScaleTypeOneNeverGrowsAboveOne) {
  struct SBox {
    float w, h;
  } boxes[] = {{8, 5}, {20, 12}, {1000, 1000}, {14, 10}, {60, 200}};
  for (const SBox& b : boxes) {
    m_font.InsertPerenos(0, 0, L"ab ab ab", zelmath::Rect2<float>(0, 0, b.w, b.h), 1, nullptr, 1, 0.0f, 4.0f);
    EXPECT_LE(m_font.GetScaleX(), 1.0f) << b.w << "x" << b.h;
    EXPECT_FLOAT_EQ(m_font.GetScaleX(), m_font.GetScaleY());
  }
  // A box too small at scale 1 shrinks the text until it fits: 13 x 10 into 8 x 5 at 0.5.
  const std::wstring out = m_font.InsertPerenos(0, 0, L"ab", zelmath::Rect2<float>(0, 0, 8, 5), 1, nullptr, 1, 0.0f, 4.0f);
  EXPECT_EQ(moru_test::Narrow(out), "ab");
  EXPECT_NEAR(m_font.GetScaleX(), 0.5f, 1e-4f);
  float w = 0, h = 0;
  m_font.GetTextLength(0, 0, L"ab", w, h);
  EXPECT_LE(w, 8.0f);
  EXPECT_LE(h, 5.0f);
  // Type 2 may grow up to the maximum.
  m_font.InsertPerenos(0, 0, L"ab", zelmath::Rect2<float>(0, 0, 1000, 1000), 1, nullptr, 2, 0.0f, 3.0f);
  EXPECT_FLOAT_EQ(m_font.GetScaleX(), 3.0f);
  // A minimum holds against shrinking.
  m_font.InsertPerenos(0, 0, L"ab", zelmath::Rect2<float>(0, 0, 2, 2), 1, nullptr, 1, 0.7f, 1.0f);
  EXPECT_FLOAT_EQ(m_font.GetScaleX(), 0.7f);
}

TEST(FontLineBreakUnboundTest, AnUnboundHandleBreaksNothing) {
  CFont font;
  EXPECT_STREQ(font.InsertPerenos(0, 0, L"ab ab", 10.0f, 1, nullptr, 1, 0.0f, 1.0f), L"");
}

TEST_F(FontLineBreakTest, CorrectFontScaleShrinksOneTextUntilItFits) {
  // 13 x 10 into 8 x 5: first 0.6 (still 6 high), then 0.55 (8 x 5).
  m_font.CorrectFontScale(0, 0, L"ab", zelmath::Rect2<float>(0, 0, 8, 5), 1, 0.0f, 1.0f);
  EXPECT_NEAR(m_font.GetScaleX(), 0.55f, 1e-4f);
  float w = 0, h = 0;
  m_font.GetTextLength(0, 0, L"ab", w, h);
  EXPECT_LE(w, 8.0f);
  EXPECT_LE(h, 5.0f);
  // Other scale types leave the scales alone.
  m_font.SetScaleX(1.0f);
  m_font.CorrectFontScale(0, 0, L"ab", zelmath::Rect2<float>(0, 0, 8, 5), 0, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(m_font.GetScaleX(), 1.0f);
}
