// The memo's line model on the monospace font: typing, line breaks, joins, wrapping that keeps
// words whole, the limited model, scrolling and paging, the text getters, and long texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "widgets/Memo.h"
#include "widgets/RichTextFixture.h"

namespace {

using zelgame::CMemo;
typedef zelmath::Rect2<float> Rect;

// Each test gets a fresh fixture, so m_font is ready before Make runs. Tests create their own
// CMemo, size it with Make, then drive it through Type, MoveCursor, DeleteChar or SetText and read
// the result back with Rows and the getters.
class MemoTest : public moru_test::CRichTextTest {
 protected:
  void SetUp() override {
    CRichTextTest::SetUp();
    // A fatal failure here returns from SetUp before Prepare, and GoogleTest then skips the test
    // body.
    ASSERT_TRUE(InitRecording(640, 480));
    Prepare();
  }
  // A model `columns` advances wide showing `visible` rows.
  void Make(CMemo& memo, int columns, int visible, bool unlimited) {
    float w = 0.0f, one = 0.0f, two = 0.0f;
    m_font.GetTextLength(0, 2, L"A", 0, w, one);
    m_font.GetTextLength(0, 2, L"A\nA", 0, w, two);
    // The height one extra row adds, taken as a difference so that anything the font counts once
    // per text cancels out.
    const float line = two - one;
    // The half units are slack against rounding: `columns` characters fit and one more does not,
    // and 4 visible rows give a height of 4.5 rows, which still counts as 4. The height is
    // negative because y grows upwards and the memo extends down from its top edge.
    memo.Init(m_font, Rect(0.0f, 0.0f, float(columns) * Advance() + 0.5f, -(float(visible) + 0.5f) * line), 0,
              unlimited ? 1 : 0);
  }
  // Feeds one character at a time, so the memo lays itself out after every key as it does for a
  // user. SetText takes a whole text at once, so the two can end with the caret in different
  // places.
  static void Type(CMemo& memo, const std::wstring& text) {
    for (wchar_t c : text) memo.AddChar(c);
  }
  // Row texts carry no line break, but a wrapped row keeps its trailing space, as in "hello ".
  static std::vector<std::wstring> Rows(const CMemo& memo) {
    std::vector<std::wstring> out;
    for (int i = 0; i < memo.GetCountLine(); ++i) out.push_back(memo.GetLineText(i));
    return out;
  }
};

// Numbered(3) is "0\r\n1\r\n2". There is no break after the last number, so `rows` is the exact
// row count, and CR LF matches what GetText returns.
std::wstring Numbered(int rows) {
  std::wstring text;
  for (int i = 0; i < rows; ++i) text += std::to_wstring(i) + (i + 1 < rows ? L"\r\n" : L"");
  return text;
}

TEST_F(MemoTest, EditsScrollingAndGetters) {
  // The marker cannot be -1, because that is a real expectation: GetCursorLine gives -1 after
  // SetText until something places the caret.
  const int kAny = -100;
  struct Case {
    const char* name;
    int columns, visible;
    bool unlimited;
    std::function<void(CMemo&)> act;
    std::wstring text;                // GetText afterwards
    std::vector<std::wstring> rows;   // empty: not checked
    int first, caretRow, caretOffset; // kAny: not checked
  };
  // In these cases MoveCursor takes 0 for left, 1 for right, 2 for the row's start, 3 for its end,
  // 4 for up, 6 for page down and 7 for page up. DeleteChar takes 1 for Backspace and 0 for
  // Delete.
  const std::vector<Case> cases = {
      {"Enter on a full limited model adds no row", 10, 2, false,
       [](CMemo& m) { Type(m, L"a\nb\n\nc"); }, L"a\r\nbc", {L"a", L"bc"}, 0, 1, 2},
      {"Backspace at the first row's start changes nothing", 10, 3, true,
       [](CMemo& m) {
         Type(m, L"abc");
         m.MoveCursor(2);
         m.DeleteChar(1);
       },
       L"abc", {L"abc"}, 0, 0, 0},
      {"a row ended by Enter and another join with CR LF", 10, 3, true, [](CMemo& m) { Type(m, L"ab\ncd"); },
       L"ab\r\ncd", {L"ab", L"cd"}, 0, 1, 2},
      {"words are never split across rows", 10, 5, true, [](CMemo& m) { Type(m, L"hello world again"); },
       L"hello world again", {L"hello ", L"world ", L"again"}, 0, 2, 5},
      {"a word inserted at the front moves whole words down", 10, 5, true,
       [](CMemo& m) {
         // The text wraps as "hello " and "world" with the caret at row 1, offset 5, so it takes
         // up and then row start to reach the front. "big hello " is exactly 10 characters and
         // fills the row.
         Type(m, L"hello world");
         m.MoveCursor(4);
         m.MoveCursor(2);
         Type(m, L"big ");
       },
       L"big hello world", {L"big hello ", L"world"}, 0, 0, 4},
      {"a word wider than the row alone is cut at the width", 10, 5, true,
       [](CMemo& m) { Type(m, L"abcdefghijklmno"); }, L"abcdefghijklmno", {L"abcdefghij", L"klmno"}, 0, 1, 5},
      {"a limited model keeps no character past its rows", 10, 1, false,
       [](CMemo& m) { Type(m, L"abcdefghijkl"); }, L"abcdefghij", {L"abcdefghij"}, 0, 0, 10},
      {"Backspace at a row's start joins it to the row above", 10, 3, true,
       [](CMemo& m) {
         // The caret lands at offset 2, the length of the upper row before the join.
         Type(m, L"ab\ncd");
         m.MoveCursor(2);
         m.DeleteChar(1);
       },
       L"abcd", {L"abcd"}, 0, 0, 2},
      {"Delete at a hard row's end joins the row below", 10, 3, true,
       [](CMemo& m) {
         Type(m, L"ab\ncd");
         m.MoveCursor(4);
         m.MoveCursor(3);
         m.DeleteChar(0);
       },
       L"abcd", {L"abcd"}, 0, 0, 2},
      {"Delete inside a row removes the character at the caret", 10, 3, true,
       [](CMemo& m) {
         Type(m, L"abcd");
         m.MoveCursor(2);
         m.MoveCursor(1);
         m.DeleteChar(0);
       },
       L"acd", {L"acd"}, 0, 0, 1},
      {"Enter inside a row splits it at the caret", 10, 3, true,
       [](CMemo& m) {
         // Two steps left take the caret from offset 4 to 2, between b and c.
         Type(m, L"abcd");
         m.MoveCursor(0);
         m.MoveCursor(0);
         m.AddChar(L'\n');
       },
       L"ab\r\ncd", {L"ab", L"cd"}, 0, 1, 0},
      {"Left from a row's start goes to the end of the row above", 10, 3, true,
       [](CMemo& m) {
         Type(m, L"abc\nde");
         m.MoveCursor(2);
         m.MoveCursor(0);
       },
       L"abc\r\nde", {}, 0, 0, 3},
      {"Up keeps the caret's place in the row", 10, 3, true,
       [](CMemo& m) {
         // The caret goes from row 1, offset 3 to offset 2 and then up. Stepping left first makes
         // the kept offset differ from the end of either row.
         Type(m, L"abcdef\nxyz");
         m.MoveCursor(0);
         m.MoveCursor(4);
       },
       L"abcdef\r\nxyz", {}, 0, 0, 2},
      {"SetFirstLine (100) on 10 rows with 4 visible gives 6", 10, 4, true,
       [](CMemo& m) {
         // The last allowed first row is 10 - 4 = 6, which leaves the view full.
         m.SetText(Numbered(10).c_str());
         m.SetFirstLine(100);
       },
       Numbered(10), {}, 6, -1, kAny},
      {"SetFirstLine (-3) gives 0", 10, 4, true,
       [](CMemo& m) {
         m.SetText(Numbered(10).c_str());
         // Scrolling to 5 first proves that the 0 comes from clamping -3 and not from the starting
         // position.
         m.SetFirstLine(5);
         m.SetFirstLine(-3);
       },
       Numbered(10), {}, 0, -1, kAny},
      {"page down from 5 gives 6, page up from 6 gives 2", 10, 4, true,
       [](CMemo& m) {
         m.SetText(Numbered(10).c_str());
         // A page is the 4 visible rows: 5 + 4 = 9 is clamped to 6, then 6 - 4 = 2. The middle
         // value is checked inside the lambda because the table only sees the final state.
         m.SetFirstLine(5);
         m.MoveCursor(6);
         EXPECT_EQ(m.GetFirstLine(), 6);
         m.MoveCursor(7);
       },
       Numbered(10), {}, 2, -1, kAny},
      {"typing at the end scrolls the caret row into view", 10, 3, true,
       [](CMemo& m) {
         m.SetText(Numbered(10).c_str());
         // With no caret placed since SetText, the character goes to the end of the text. Row 9
         // must then be the last of 3 visible rows, so the first is 9 - 3 + 1 = 7.
         m.AddChar(L'!');
       },
       Numbered(10) + L"!", {}, 7, 9, 2},
      {"a limited model takes only its visible rows of a text", 10, 2, false,
       [](CMemo& m) { m.SetText(L"a\r\nb\r\nc"); }, L"a\r\nb\r\n", {L"a", L"b"}, 0, -1, kAny},
      {"CR LF, LF and CR each end one row", 10, 5, true, [](CMemo& m) { m.SetText(L"a\r\nb\nc\rd"); },
       L"a\r\nb\r\nc\r\nd", {L"a", L"b", L"c", L"d"}, 0, -1, kAny},
      {"a final line feed keeps the row after it for the caret", 10, 3, true, [](CMemo& m) { Type(m, L"ab\n"); },
       L"ab\r\n", {L"ab", L""}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new memo per case keeps scroll and caret state from leaking into the next one.
    CMemo memo;
    Make(memo, c.columns, c.visible, c.unlimited);
    c.act(memo);
    // Copying into std::wstring compares characters, not pointers. Only hard breaks appear in
    // GetText, as CR LF; wrapping adds nothing to it.
    EXPECT_EQ(std::wstring(memo.GetText()), c.text);
    if (!c.rows.empty()) {
      EXPECT_EQ(Rows(memo), c.rows);
    }
    if (c.first != kAny) {
      EXPECT_EQ(memo.GetFirstLine(), c.first);
    }
    if (c.caretRow != kAny) {
      EXPECT_EQ(memo.GetCursorLine(), c.caretRow);
    }
    if (c.caretOffset != kAny) {
      EXPECT_EQ(memo.GetCursorOffset(), c.caretOffset);
    }
  }
}

// An edit walks only the paragraphs it touched: a whole pass (Rewrap, RemoveEmptyLines,
// FindCursorLine) after each edit finds no row left to change anywhere in the memo (the caret
// is left out: a pass after a join places it by the join's own preference only once).
TEST_F(MemoTest, AnEditLeavesNothingForAWholePass) {
  CMemo memo;
  Make(memo, 10, 4, true);
  // Mixes paragraphs that wrap at 10 columns, ones that fit, and an empty one between two hard
  // breaks, which RemoveEmptyLines has to leave in place.
  memo.SetText(L"one two three four five\r\nsix\r\nseven eight nine ten eleven\r\n\r\ntwelve thirteen\r\nlast");
  struct SState {
    std::vector<std::wstring> rows;
    // Rows with equal text can still end differently, by wrapping or by a hard break, so the end
    // kinds are compared too.
    std::vector<int> ends;
    bool operator==(const SState& o) const { return rows == o.rows && ends == o.ends; }
  };
  auto state = [&memo] {
    SState out{Rows(memo), {}};
    for (int i = 0; i < memo.GetCountLine(); ++i) out.ends.push_back(memo.GetLine(i)->endKind);
    return out;
  };
  // The order matters: each step starts from the text and caret the previous one left, so
  // inserting or moving a step changes what the later ones exercise.
  const std::vector<std::function<void()>> edits = {
      [&] { memo.OnClick(0.0f, 0.0f); },
      [&] { Type(memo, L"a wide "); },
      [&] { memo.MoveCursor(5); },
      [&] { memo.MoveCursor(5); },
      [&] { Type(memo, L"xx yy"); },
      [&] { memo.MoveCursor(2); },
      [&] { memo.DeleteChar(1); },  // Backspace at a row's start joins the row above
      [&] { memo.MoveCursor(3); },
      [&] { memo.DeleteChar(0); },  // Delete at a row's end joins the row below
      [&] { Type(memo, L"\n"); },
      [&] { Type(memo, L"zz"); },
      [&] { memo.DeleteChar(1); },
      [&] { memo.MoveCursor(5); },
      [&] { memo.MoveCursor(5); },
      [&] { memo.MoveCursor(3); },
      [&] { Type(memo, L" tail words here"); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    edits[i]();
    // The snapshot holds copies, so the passes below can change the memo without changing it.
    const SState after = state();
    memo.Rewrap();
    memo.RemoveEmptyLines();
    memo.FindCursorLine();
    EXPECT_TRUE(state() == after) << "edit " << i;
  }
}

// The pieces an edit lays out again keep the widths of the old pieces they equal: after each
// edit every row holds the pieces, widths and lengths that a memo given the whole text anew
// measures.
TEST_F(MemoTest, AnEditsPiecesMeasureAsANewMemosPieces) {
  CMemo memo;
  Make(memo, 12, 4, true);
  // The double space puts two spaces side by side, so the pieces include more than single gaps
  // between words.
  memo.SetText(L"one two  three four five\r\nsix\r\nseven eight nine ten eleven twelve");
  const std::vector<std::function<void()>> edits = {
      [&] { memo.OnClick(0.0f, 0.0f); },     [&] { Type(memo, L"a"); },
      [&] { Type(memo, L"b "); },            [&] { memo.MoveCursor(5); },
      [&] { Type(memo, L"wide words go"); }, [&] { memo.DeleteChar(1); },
      [&] { Type(memo, L"\n"); },            [&] { memo.MoveCursor(3); },
      [&] { memo.DeleteChar(0); },           [&] { memo.MoveCursor(5); },
      [&] { Type(memo, L" tail"); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE("edit " + std::to_string(i));
    edits[i]();
    CMemo fresh;
    Make(fresh, 12, 4, true);
    // GetText gives no sign of where the old memo wrapped, so the new one has to find its row ends
    // by itself at the same width.
    fresh.SetText(memo.GetText());
    // Fatal on purpose: the loops below index both memos with the same row number, and the piece
    // count check guards the piece index likewise.
    ASSERT_EQ(Rows(memo), Rows(fresh));
    for (int r = 0; r < memo.GetCountLine(); ++r) {
      const CMemo::SLine& a = *memo.GetLine(r);
      const CMemo::SLine& b = *fresh.GetLine(r);
      EXPECT_EQ(a.width, b.width) << "row " << r;
      ASSERT_EQ(a.pieces.size(), b.pieces.size()) << "row " << r;
      for (size_t k = 0; k < a.pieces.size(); ++k) {
        EXPECT_EQ(a.pieces[k].text, b.pieces[k].text) << "row " << r;
        EXPECT_EQ(a.pieces[k].kind, b.pieces[k].kind) << "row " << r;
        // Exact equality, without a tolerance: a width carried over from an old piece must be the
        // very value a new measurement gives.
        EXPECT_EQ(a.pieces[k].width, b.pieces[k].width) << "row " << r << " piece " << k;
        EXPECT_EQ(a.pieces[k].length, b.pieces[k].length) << "row " << r << " piece " << k;
      }
    }
  }
}

TEST_F(MemoTest, OneLineTextEscapesQuotesInWordsOnly) {
  CMemo memo;
  // 40 columns and 3 rows hold both lines unwrapped and in view, so the single space before "next"
  // can only come from the hard break, and GetVisibleText covers the whole text.
  Make(memo, 40, 3, true);
  memo.SetText(L"say \"hi\" now\r\nnext");
  EXPECT_EQ(std::wstring(memo.GetTextOneLine(1)), L"say &quot;hi&quot; now next");
  EXPECT_EQ(std::wstring(memo.GetTextOneLine(0)), L"say \"hi\" now next");
  EXPECT_EQ(std::wstring(memo.GetVisibleText()), L"say \"hi\" now\nnext\n");
}

TEST_F(MemoTest, LongTextsEndAndKeepEveryCharacter) {
  std::wstring text;
  for (int i = 0; text.size() < 10000; ++i) text += (i % 7 == 0) ? L"  " : L"word" + std::to_wstring(i % 10) + L" ";
  // Cuts the text to exactly 10000 characters, possibly in mid-word. Overwriting one character
  // with the line feed keeps that length, and `expected` is one longer because GetText returns CR
  // LF.
  text.resize(10000);
  text[5000] = L'\n';
  CMemo memo;
  Make(memo, 12, 4, true);
  memo.SetText(text.c_str());
  std::wstring expected = text;
  expected.replace(5000, 1, L"\r\n");
  EXPECT_EQ(std::wstring(memo.GetText()), expected);
  // A row holds at most 12 characters, so at least 10000 / 12, about 834 rows, are needed; 500 is
  // a loose lower bound.
  EXPECT_GT(memo.GetCountLine(), 500);
  for (int i = 0; i < memo.GetCountLine(); ++i) {
    const CMemo::SLine* row = memo.GetLine(i);
    // The limit is the width Make passes to Init, and it holds for trailing spaces as well.
    EXPECT_LE(row->width, 12.0f * Advance() + 0.5f) << i;
  }
  // One character in front of everything wraps the whole text again.
  memo.MoveCursor(4);
  // The click below hits the first visible row, so the view must be at the top for x to land
  // before the whole text.
  memo.SetFirstLine(0);
  memo.OnClick(0.0f, 0.0f);
  memo.AddChar(L'x');
  EXPECT_EQ(std::wstring(memo.GetText()), L"x" + expected);
  // A model with no width still uses its text up.
  CMemo narrow;
  // No character fits in a width of 0, so wrapping must still take something onto each row or it
  // would never finish. The model is unlimited, so the number of rows cannot cut the text short.
  narrow.Init(m_font, Rect(0.0f, 0.0f, 0.0f, -100.0f), 0, 1);
  // The first 300 characters lie before the line feed at 5000, so GetText returns them with no
  // break converted.
  narrow.SetText(text.substr(0, 300).c_str());
  EXPECT_EQ(std::wstring(narrow.GetText()), text.substr(0, 300));
}

}  // namespace
