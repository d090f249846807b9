// zelgame::CMemo: the line model of the multi-line text input. The text is held in rows made of
// pieces (kind 0 a word, kind 1 a run of blanks); a row ends soft (0 or 1, wrapped at the
// rectangle's width) or hard (2, a line feed). Words are never split between rows unless a word
// alone is wider than the rectangle. A window of visible rows starts at the first visible row;
// a limited model never holds more rows than it shows. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "core/Vec3.h"
#include "font/Font.h"

namespace zelgame {

class CMemo {
 public:
  struct SPiece {
    int32_t kind = 0;
    std::wstring text;
    int32_t caret = 0;
    int32_t length = 0;
    float width = 0.0f;
  };
  struct SLine {
    SLine() {
      pieces.reserve(20);
      work.reserve(100);
    }
    std::vector<SPiece> pieces;
    int32_t caretPiece = 0;
    int32_t endKind = 0;
    float width = 0.0f;
    float interval = 0.0f;
    int32_t caretFlag = 0;
    std::wstring work;  // the pieces' texts joined, kept with them
  };
  enum { END_SOFT = 0, END_WRAPPED = 1, END_HARD = 2 };

  CMemo();
  virtual ~CMemo();

  virtual void Rewrap();
  virtual void RemoveEmptyLines();
  virtual void FindCursorLine();
  // Resets the row and fills it from the pending text (SetText and the edits).
  virtual void ResetLine(SLine& row);
  virtual void AddChar(wchar_t ch);
  virtual void DeleteChar(int back);
  virtual void EnsureLine();
  // A point local to the rectangle's left and top, y growing downwards.
  virtual void OnClick(float x, float y);
  // The caret's x from the rectangle's left and its row's top offset (downwards) from the
  // rectangle's top; z 0.5.
  virtual void GetCursorPosition(zelmath::Vec3<float>& out);
  virtual void MoveCursor(int move);
  virtual const wchar_t* GetText();
  virtual void SetText(const wchar_t* text);
  virtual const wchar_t* GetTextOneLine(int escape);
  virtual void SetFont(const zelcore::CFont& font);
  virtual void SetOrientation(uint32_t flags);
  virtual void SetRect(const zelmath::Rect2<float>& rect);
  virtual void Init(const zelcore::CFont& font, const zelmath::Rect2<float>& rect, uint32_t alignment, int unlimited);
  virtual int GetCountLine() const;
  virtual int GetCountVisibleLine() const;
  virtual const wchar_t* GetVisibleText();
  virtual void SetFirstLine(int first);
  virtual int GetFirstLine() const;
  virtual void Clear();
  virtual bool IsCursorVisible() const;
  virtual void LoadFont(uint32_t flags);
  virtual void UnLoadFont(uint32_t flags);

  // ---- outside the virtual table ----
  // The text render type the widths are measured with (the control's).
  void SetRenderType(int type) {
    m_renderType = type;
    m_wrapped = false;
    m_widthsCurrent = false;
  }
  // GetVisibleText as a string (the same work string).
  const std::wstring& VisibleText();
  int GetCursorLine() const { return m_caretRow; }
  // The caret's character offset inside its row; -1 without a caret row.
  int GetCursorOffset() const;
  const SLine* GetLine(int index) const;
  std::wstring GetLineText(int index) const;
  float GetLineHeight() const { return m_lineHeight; }
  int GetUnlimited() const { return m_unlimited; }
  float GetEndOffset() const { return m_endOffset; }

 private:
  float Measure(const std::wstring& text);
  // Gives the piece the pending text's `count` characters from `at` and its rounded width: a
  // piece of the rows being laid out again is taken over with its width, others are measured.
  void FillPiece(SPiece& piece, size_t at, size_t count);
  // The pieces of `row` become known widths for the next fill (the row is refilled after).
  void KnowPieces(SLine& row);
  // The nearest whole number, halves toward zero.
  static int Round(float v) {
    // Below 2^22 v -/+ 0.5 is exact, and the truncating conversion gives the whole part: the
    // same result as the library's rounding below, without its calls.
    if (v > -4194304.0f && v < 4194304.0f) {
      const int whole = int(v);
      const float rest = v - float(whole);
      if (rest > 0.5f) return whole + 1;
      if (rest < -0.5f) return whole - 1;
      return whole;
    }
    return v >= 0.0f ? int(std::ceil(v - 0.5f)) : int(std::floor(v + 0.5f));
  }
  static bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000 || c == 0xA0; }
  static const std::wstring& RowText(const SLine& row) { return row.work; }
  // The width of the first `count` characters of a text.
  float Measure(const std::wstring& text, size_t count);
  static int RowLength(const SLine& row);
  int RowCaret(const SLine& row) const;
  void PlaceCaret(SLine& row, int offset);
  // The row rebuilt from a text with no line end, wider than the rectangle when the text is.
  void FillWhole(SLine& row, std::wstring text, int caret);
  void KeepInView();
  void MoveCaretTo(int row, int offset);
  int NearestOffset(const SLine& row, float x);
  void UpdateEndOffset();
  float RowLeft(const SLine& row) const;
  float TopOffset() const;
  int RowsShown() const;
  void MeasureLineHeight();
  // Rewrap for the paragraphs that hold the rows from `first` to `last`; both become the first
  // and last rows of what was laid out again (in the new numbering).
  void RewrapRows(size_t& first, size_t& last);
  // RemoveEmptyLines and FindCursorLine for the rows from `first` to `last` only.
  void RemoveEmptyRows(size_t first, size_t last);
  void FindCursorRow(size_t first, size_t last);
  // After an edit of the rows from `first` to `last`: Rewrap, RemoveEmptyLines and
  // FindCursorLine. Once a whole pass has left every row as it leaves them (`m_wrapped`), the
  // rows outside the edit's paragraphs are as a whole pass would leave them again, and only
  // those paragraphs are walked.
  void AfterEdit(size_t first, size_t last);

  zelcore::CFont m_font;
  zelmath::Rect2<float> m_rect;
  int32_t m_alignment = 0;
  std::vector<SLine> m_rows;
  int32_t m_caretRow = -1;
  int32_t m_visible = 0;
  int32_t m_first = 0;
  int32_t m_unlimited = 0;
  float m_endOffset = 0.0f;
  std::wstring m_work;

  int32_t m_renderType = 0;
  float m_lineHeight = 1.0f;
  // The text ResetLine fills rows from, with the caret's place in it (-1 none) and whether a
  // caret at a wrap point stays at the end of the upper row.
  std::wstring m_pending;
  size_t m_pendingPos = 0;
  int m_pendingCaret = -1;
  bool m_pendingPreferEnd = false;
  // Set by an edit that leaves the caret at the end of its row.
  bool m_preferEnd = false;
  bool m_wrapped = false;
  // The pieces of the rows an edit lays out again, in text order, and how far the fill has
  // come in them; an edit's new pieces are mostly the old ones, whose widths need no measuring.
  // They are taken only while the pieces were measured with the render type in use.
  std::vector<SPiece> m_known;
  size_t m_knownAt = 0;
  bool m_widthsCurrent = true;
};

}  // namespace zelgame
