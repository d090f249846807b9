/*
 * Keeps an editable text as rows of word and blank pieces with measured widths, and works out
 * where the caret and the visible rows lie. Init comes before SetText, which cuts the text into
 * rows through ResetLine. An edit refills the caret's row unwrapped with FillWhole; AfterEdit then
 * wraps its paragraph again, drops empty rows and finds the caret row anew. A paragraph runs up to
 * a row ending in END_HARD. ResetLine reads the shared m_pending fields, so callers set these
 * first.
 */
#include "widgets/Memo.h"

#include <algorithm>
#include <cmath>

#include "widgets/InitInfoText.h"

namespace zelgame {

CMemo::CMemo() { m_work.reserve(500); }

CMemo::~CMemo() = default;

float CMemo::Measure(const std::wstring& text) {
  if (text.empty()) return 0.0f;
  float w = 0.0f, h = 0.0f;
  m_font.GetTextLength(m_renderType, 2, text.c_str(), int(text.size()), w, h);
  return w;
}

// Takes over the text and width of an equal old piece instead of measuring again. At most four old
// pieces from m_knownAt on are tried; a miss leaves m_knownAt in place, so one inserted piece does
// not spoil the matches after it.
void CMemo::FillPiece(SPiece& piece, size_t at, size_t count) {
  // The fill meets the old pieces in order; an edit changes a few near its place.
  const size_t end = std::min(m_known.size(), m_knownAt + 4);
  for (size_t k = m_knownAt; k < end; ++k) {
    SPiece& known = m_known[k];
    if (known.kind == piece.kind && known.text.size() == count && m_pending.compare(at, count, known.text) == 0) {
      m_knownAt = k + 1;
      piece.text = std::move(known.text);
      piece.width = known.width;
      return;
    }
  }
  piece.text = m_pending.substr(at, count);
  piece.width = float(Round(Measure(piece.text)));
}

// Moves the row's pieces to m_known for FillPiece and leaves the row without text, so callers must
// take that text first.
void CMemo::KnowPieces(SLine& row) {
  if (!m_widthsCurrent) return;
  if (m_known.empty()) {
    m_known.swap(row.pieces);
  } else {
    for (SPiece& piece : row.pieces) m_known.push_back(std::move(piece));
  }
  row.pieces.clear();
  row.work.clear();
}

float CMemo::Measure(const std::wstring& text, size_t count) {
  if (text.empty() || count == 0) return 0.0f;
  float w = 0.0f, h = 0.0f;
  m_font.GetTextLength(m_renderType, 2, text.c_str(), int(std::min(count, text.size())), w, h);
  return w;
}

// The height of two lines less that of one gives the step between rows: 27 and 12 give 15. The
// fallbacks keep it above zero, because Init and OnClick divide by it.
void CMemo::MeasureLineHeight() {
  float w = 0.0f, one = 0.0f, two = 0.0f;
  m_font.GetTextLength(m_renderType, 2, L"A", 0, w, one);
  m_font.GetTextLength(m_renderType, 2, L"A\nA", 0, w, two);
  m_lineHeight = two - one;
  if (m_lineHeight <= 0.0f) m_lineHeight = one;
  if (m_lineHeight <= 0.0f) m_lineHeight = 1.0f;
}

int CMemo::RowLength(const SLine& row) {
  int n = 0;
  for (const SPiece& p : row.pieces) n += p.length;
  return n;
}

int CMemo::RowCaret(const SLine& row) const {
  if (size_t(row.caretPiece) >= row.pieces.size()) return RowLength(row);
  int n = 0;
  for (int i = 0; i < row.caretPiece; ++i) n += row.pieces[size_t(i)].length;
  return n + row.pieces[size_t(row.caretPiece)].caret;
}

// At a boundary the earlier piece takes the caret: with lengths 3, 1 and 4, offset 3 gives piece
// 0, caret 3. An offset past the end sets caretPiece to the piece count, which RowCaret reads as
// the row's end.
void CMemo::PlaceCaret(SLine& row, int offset) {
  int cum = 0;
  for (size_t i = 0; i < row.pieces.size(); ++i) {
    SPiece& p = row.pieces[i];
    if (offset <= cum + p.length) {
      row.caretPiece = int(i);
      p.caret = offset < cum ? 0 : offset - cum;
      return;
    }
    cum += p.length;
  }
  row.caretPiece = int(row.pieces.size());
}

int CMemo::GetCursorOffset() const {
  if (m_caretRow < 0 || size_t(m_caretRow) >= m_rows.size()) return -1;
  return RowCaret(m_rows[size_t(m_caretRow)]);
}

const CMemo::SLine* CMemo::GetLine(int index) const {
  return index >= 0 && size_t(index) < m_rows.size() ? &m_rows[size_t(index)] : nullptr;
}

std::wstring CMemo::GetLineText(int index) const {
  const SLine* row = GetLine(index);
  return row ? RowText(*row) : std::wstring();
}

// ---- rows ----

void CMemo::ResetLine(SLine& row) {
  row.pieces.clear();
  row.caretFlag = 0;
  row.endKind = END_SOFT;
  row.interval = float(Round(float(m_font.GetIntervalX())));
  row.width = 0.0f;
  row.caretPiece = 0;
  const size_t start = m_pendingPos;
  const size_t size = m_pending.size();
  const float limit = m_rect.width;
  bool lineEnd = false;
  size_t end = start;
  while (m_pendingPos < size) {
    const wchar_t c = m_pending[m_pendingPos];
    if (c == L'\r' || c == L'\n') {
      end = m_pendingPos;
      ++m_pendingPos;
      // A carriage return with its line feed counts as one break. Break characters stay out of the
      // row's text and live on only as END_HARD.
      if (c == L'\r' && m_pendingPos < size && m_pending[m_pendingPos] == L'\n') ++m_pendingPos;
      row.endKind = END_HARD;
      lineEnd = true;
      break;
    }
    const int kind = IsBlank(c) ? 1 : 0;
    size_t runEnd = m_pendingPos + 1;
    while (runEnd < size && m_pending[runEnd] != L'\r' && m_pending[runEnd] != L'\n' &&
           (IsBlank(m_pending[runEnd]) ? 1 : 0) == kind)
      ++runEnd;
    SPiece piece;
    piece.kind = kind;
    FillPiece(piece, m_pendingPos, runEnd - m_pendingPos);
    const float gap = row.pieces.empty() ? 0.0f : row.interval;
    if (float(Round(row.width + gap + piece.width)) <= limit) {
      piece.length = int(piece.text.size());
      row.width = float(Round(row.width + gap + piece.width));
      row.pieces.push_back(std::move(piece));
      m_pendingPos = runEnd;
      continue;
    }
    // It does not fit: a word alone on its row is cut where the width ends (at least one
    // character, so that the text is used up); a blank run keeps what fits; otherwise the
    // piece starts the next row.
    if (row.pieces.empty() || kind == 1) {
      size_t keep = 0;
      while (keep + 1 <= piece.text.size() &&
             float(Round(row.width + gap + Measure(piece.text.substr(0, keep + 1)))) <= limit)
        ++keep;
      if (keep == 0 && row.pieces.empty()) keep = 1;
      if (keep > 0) {
        piece.text.resize(keep);
        piece.length = int(keep);
        piece.width = float(Round(Measure(piece.text)));
        row.width = float(Round(row.width + gap + piece.width));
        row.pieces.push_back(std::move(piece));
        m_pendingPos += keep;
      }
    }
    row.endKind = END_WRAPPED;
    break;
  }
  if (!lineEnd) end = m_pendingPos;
  // The pieces took the text from the start on, up to the line end or the wrap.
  row.work.assign(m_pending, start, end - start);
  // A final single character wider than the row is forced in and uses up the text; nothing follows
  // it, so the row ends soft.
  if (m_pendingPos >= size && row.endKind == END_WRAPPED) row.endKind = END_SOFT;
  // The caret counts from the start of m_pending. At a wrap it goes to the next row: if this row
  // took characters 0 to 4, caret 5 becomes offset 0 below, unless m_pendingPreferEnd keeps it
  // here. Setting it to -1 stops later rows from claiming it.
  if (m_pendingCaret >= 0) {
    const size_t p = size_t(m_pendingCaret);
    if (p >= start && (p < end || (p == end && (lineEnd || m_pendingPos >= size || m_pendingPreferEnd)))) {
      row.caretFlag = 1;
      PlaceCaret(row, int(p - start));
      m_pendingCaret = -1;
    }
  }
}

// The row may be wider than the rectangle until RewrapRows runs. The text must hold no line
// breaks, as only the part before the first would be taken. The ending is saved because ResetLine
// overwrites it.
void CMemo::FillWhole(SLine& row, std::wstring text, int caret) {
  const int endKind = row.endKind;
  const zelmath::Rect2<float> rect = m_rect;
  // One row takes the whole text: the width check is lifted for the fill.
  m_rect.width = 1.0e30f;
  m_pending = std::move(text);
  m_pendingPos = 0;
  m_pendingCaret = -1;
  KnowPieces(row);
  m_knownAt = 0;
  ResetLine(row);
  // Leftovers must go, or a later SetText could pick up widths measured with an earlier font.
  m_known.clear();
  m_rect = rect;
  row.endKind = endKind;
  row.caretFlag = 1;
  PlaceCaret(row, caret);
}

void CMemo::Rewrap() {
  size_t first = 0, last = m_rows.empty() ? 0 : m_rows.size() - 1;
  RewrapRows(first, last);
}

// Lays out again the paragraphs that touch rows first to last, and hands both bounds back in the
// new numbering. It starts at a paragraph's first row, since a shortened word further down may now
// fit on the row above.
void CMemo::RewrapRows(size_t& first, size_t& last) {
  const float limit = m_rect.width;
  size_t a = std::min(first, m_rows.size());
  while (a > 0 && a < m_rows.size() && m_rows[a - 1].endKind != END_HARD) --a;
  first = a;
  while (a < m_rows.size() && a <= last) {
    size_t b = a;
    while (b + 1 < m_rows.size() && m_rows[b].endKind != END_HARD) ++b;
    if (a == b && m_rows[a].width <= limit) {
      a = b + 1;
      continue;
    }
    // The paragraph from a to b is laid out again from its text: each row pulls from the next
    // what fits and a word at a row's end never continues on the next row.
    std::wstring text;
    // The caret becomes an offset in the joined text: with rows of 6 and 5 characters and the
    // caret at 2 in the second, it is 8. ResetLine turns it back into a row and a piece.
    int caret = -1;
    for (size_t i = a; i <= b; ++i) {
      if (m_rows[i].caretFlag && caret < 0) caret = int(text.size()) + RowCaret(m_rows[i]);
      text += RowText(m_rows[i]);
    }
    // The joined text holds no break characters, so the paragraph's ending is carried over to its
    // last new row. Without END_HARD it can only be the memo's last paragraph and ends soft.
    int endKind = m_rows[b].endKind;
    if (endKind != END_HARD) endKind = END_SOFT;
    for (size_t i = a; i <= b; ++i) KnowPieces(m_rows[i]);
    m_knownAt = 0;
    m_pending = text;
    m_pendingPos = 0;
    m_pendingCaret = caret;
    m_pendingPreferEnd = m_preferEnd;
    std::vector<SLine> made;
    do {
      made.emplace_back();
      ResetLine(made.back());
      if (made.back().endKind == END_SOFT) made.back().endKind = END_WRAPPED;
    } while (m_pendingPos < m_pending.size());
    made.back().endKind = endKind;
    m_known.clear();
    // If rows 2 and 3 become three rows, a last of 3 becomes 4.
    m_rows.erase(m_rows.begin() + long(a), m_rows.begin() + long(b) + 1);
    m_rows.insert(m_rows.begin() + long(a), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    // The rows asked for keep their place in the new numbering.
    last = last >= b ? last + made.size() - (b - a + 1) : a + made.size() - 1;
    a += made.size();
  }
  m_pending.clear();
  m_pendingPos = 0;
  m_pendingCaret = -1;
  // The preference serves one pass only; at the next edit a caret at a wrap goes to the lower row
  // again.
  m_preferEnd = false;
}

void CMemo::RemoveEmptyLines() {
  if (m_rows.empty()) return;
  RemoveEmptyRows(0, m_rows.size() - 1);
}

// Runs from the back, so that an erase does not shift rows still to be checked. Empty rows with
// END_HARD are blank lines of the text and stay, as does the caret's row.
void CMemo::RemoveEmptyRows(size_t first, size_t last) {
  if (m_rows.size() <= 1) return;
  for (size_t i = std::min(last + 1, m_rows.size()); i-- > first && m_rows.size() > 1;) {
    const SLine& row = m_rows[i];
    if (!row.pieces.empty() || row.endKind == END_HARD || row.caretFlag) continue;
    // The row after a final line feed stays: it is where the text goes on.
    if (i + 1 == m_rows.size() && i > 0 && m_rows[i - 1].endKind == END_HARD) continue;
    m_rows.erase(m_rows.begin() + long(i));
  }
}

// The first flagged row in the range becomes the caret row and the others lose their flag. Without
// one m_caretRow becomes -1, so the range must include the caret's row.
void CMemo::FindCursorRow(size_t first, size_t last) {
  int found = -1;
  for (size_t i = first; i <= last && i < m_rows.size(); ++i) {
    SLine& row = m_rows[i];
    if (row.caretFlag && found < 0) {
      found = int(i);
      continue;
    }
    row.caretFlag = 0;
    row.caretPiece = int(row.pieces.size());
  }
  m_caretRow = found;
}

void CMemo::AfterEdit(size_t first, size_t last) {
  // The first edit after SetText goes through all rows. Later edits touch only the edited
  // paragraph and one row on each side.
  if (!m_wrapped || m_rows.empty()) {
    Rewrap();
    RemoveEmptyLines();
    FindCursorLine();
    m_wrapped = true;
    return;
  }
  RewrapRows(first, last);
  first = first > 0 ? first - 1 : 0;
  last = std::min(last + 1, m_rows.size() - 1);
  RemoveEmptyRows(first, last);
  FindCursorRow(first, last);
}

void CMemo::FindCursorLine() { FindCursorRow(0, m_rows.size()); }

// Gives editing a row and a caret to work on. SetText leaves no caret, so the first edit after it
// happens at the end of the last row.
void CMemo::EnsureLine() {
  if (m_rows.empty()) {
    m_rows.emplace_back();
    m_pending.clear();
    m_pendingPos = 0;
    m_pendingCaret = -1;
    ResetLine(m_rows.back());
    m_rows.back().caretFlag = 1;
    m_caretRow = 0;
    m_first = 0;
    return;
  }
  if (m_caretRow < 0 || size_t(m_caretRow) >= m_rows.size()) {
    for (SLine& row : m_rows) row.caretFlag = 0;
    m_caretRow = int(m_rows.size()) - 1;
    SLine& last = m_rows.back();
    last.caretFlag = 1;
    PlaceCaret(last, RowLength(last));
  }
}

// A caret out of view is brought near the middle: with 5 of 20 rows visible and the caret on row
// 12, m_first becomes 12 - 2 = 10. The lower limit comes last, so that fewer rows than fit give 0.
void CMemo::KeepInView() {
  if (m_caretRow < 0) return;
  const int rows = int(m_rows.size());
  const int shown = std::min(m_visible, rows - m_first);
  if (m_caretRow < m_first || m_caretRow >= m_first + shown) {
    m_first = m_caretRow - m_visible / 2;
    if (m_first > rows - m_visible) m_first = rows - m_visible;
    if (m_first < 0) m_first = 0;
  }
  if (m_caretRow < m_first)
    m_first = m_caretRow;
  else if (m_caretRow > m_first + m_visible - 1)
    m_first = m_caretRow - m_visible + 1;
  if (m_first > rows - m_visible) m_first = rows - m_visible;
  if (m_first < 0) m_first = 0;
}

// Between the two ends of a row the old value stands; an empty row counts as its start.
void CMemo::UpdateEndOffset() {
  if (m_caretRow < 0) return;
  const SLine& row = m_rows[size_t(m_caretRow)];
  const int offset = RowCaret(row);
  if (offset == 0)
    m_endOffset = 0.0f;
  else if (offset >= RowLength(row))
    m_endOffset = m_rect.width;
}

// ---- editing ----

void CMemo::AddChar(wchar_t ch) {
  if (ch == L'\r' || (ch < 32 && ch != L'\n' && ch != L'\t')) return;
  EnsureLine();
  KeepInView();
  const size_t edited = size_t(m_caretRow);
  SLine& row = m_rows[edited];
  const int offset = RowCaret(row);
  std::wstring text = RowText(row);
  if (ch == L'\n') {
    if (!m_unlimited && int(m_rows.size()) >= m_visible) return;
    SLine below;
    // The lower row inherits the old ending, since it now holds the end of the line. The insert
    // comes last because it can move the rows and invalidate the row reference.
    below.endKind = row.endKind;
    FillWhole(below, text.substr(size_t(offset)), 0);
    row.endKind = END_HARD;
    FillWhole(row, text.substr(0, size_t(offset)), offset);
    row.caretFlag = 0;
    row.caretPiece = int(row.pieces.size());
    m_rows.insert(m_rows.begin() + m_caretRow + 1, std::move(below));
    ++m_caretRow;
  } else {
    text.insert(size_t(offset), 1, ch);
    FillWhole(row, std::move(text), offset + 1);
  }
  AfterEdit(edited, ch == L'\n' ? edited + 1 : edited);
  KeepInView();
  UpdateEndOffset();
  // Whether a character fits the row limit shows only after wrapping, so the overflow is answered
  // with a Backspace.
  if (!m_unlimited && int(m_rows.size()) > m_visible) DeleteChar(1);
}

void CMemo::DeleteChar(int back) {
  EnsureLine();
  KeepInView();
  const size_t edited = size_t(m_caretRow);
  SLine& row = m_rows[edited];
  const int offset = RowCaret(row);
  const int length = RowLength(row);
  std::wstring text = RowText(row);
  if (back) {
    if (offset == 0) {
      if (m_caretRow == 0) return;
      SLine& above = m_rows[size_t(m_caretRow) - 1];
      // Turning the hard ending into a wrap makes both rows one paragraph, which RewrapRows then
      // joins. m_preferEnd keeps the caret on the upper row if the new wrap falls right at the
      // join.
      if (above.endKind == END_HARD) above.endKind = END_WRAPPED;
      row.caretFlag = 0;
      above.caretFlag = 1;
      PlaceCaret(above, RowLength(above));
      --m_caretRow;
      m_preferEnd = true;
    } else {
      text.erase(size_t(offset) - 1, 1);
      FillWhole(row, std::move(text), offset - 1);
    }
  } else if (offset >= length) {
    if (size_t(m_caretRow) + 1 == m_rows.size())
      row.endKind = END_SOFT;
    else if (row.endKind == END_HARD)
      row.endKind = END_WRAPPED;
    m_preferEnd = true;
  } else {
    text.erase(size_t(offset), 1);
    FillWhole(row, std::move(text), offset);
  }
  // A join takes in the row above (Backspace at a row's start) or the rows below (Delete at its
  // end, which the paragraph's walk reaches).
  AfterEdit(edited > 0 && back ? edited - 1 : edited, edited);
  KeepInView();
  UpdateEndOffset();
}

// Callers must pass a valid row. The flags are cleared first because FindCursorLine keeps the
// first flagged row it meets, which could be the old one.
void CMemo::MoveCaretTo(int rowIndex, int offset) {
  for (SLine& row : m_rows) row.caretFlag = 0;
  SLine& row = m_rows[size_t(rowIndex)];
  row.caretFlag = 1;
  PlaceCaret(row, offset);
  FindCursorLine();
}

// Compares x with the end of every prefix: boundaries at 0, 10 and 22 and x 17 give distances 17,
// 7 and 5, so the result is 2. On a tie the earlier boundary wins.
int CMemo::NearestOffset(const SLine& row, float x) {
  const std::wstring text = RowText(row);
  const float left = RowLeft(row);
  int best = 0;
  float bestDistance = std::fabs(left - x);
  for (size_t i = 1; i <= text.size(); ++i) {
    const float d = std::fabs(left + Measure(text.substr(0, i)) - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

void CMemo::MoveCursor(int move) {
  const int rows = int(m_rows.size());
  // Paging moves only the view; the next caret move or edit brings it back to the caret through
  // KeepInView.
  if (move == 7 || move == 6) {
    m_first += move == 7 ? -m_visible : m_visible;
    if (m_first > rows - m_visible) m_first = rows - m_visible;
    if (m_first < 0) m_first = 0;
    return;
  }
  if (m_caretRow < 0) {
    if (move == 4) m_first = std::max(0, m_first - 1);
    if (move == 5) m_first = std::max(0, std::min(m_first + 1, rows - m_visible));
    return;
  }
  EnsureLine();
  KeepInView();
  const SLine& row = m_rows[size_t(m_caretRow)];
  const int offset = RowCaret(row);
  const int length = RowLength(row);
  switch (move) {
    case 0:
      if (offset > 0)
        MoveCaretTo(m_caretRow, offset - 1);
      else if (m_caretRow > 0)
        MoveCaretTo(m_caretRow - 1, RowLength(m_rows[size_t(m_caretRow) - 1]));
      break;
    case 1:
      if (offset < length)
        MoveCaretTo(m_caretRow, offset + 1);
      else if (m_caretRow + 1 < rows)
        MoveCaretTo(m_caretRow + 1, 0);
      break;
    case 2: MoveCaretTo(m_caretRow, 0); break;
    case 3: MoveCaretTo(m_caretRow, length); break;
    case 4:
    case 5: {
      const int target = m_caretRow + (move == 4 ? -1 : 1);
      if (target < 0 || target >= rows) break;
      // The caret keeps its place across the rows: the nearest character boundary below or
      // above it.
      const float x = RowLeft(row) + Measure(RowText(row), size_t(offset));
      MoveCaretTo(target, NearestOffset(m_rows[size_t(target)], x));
      break;
    }
    default: break;
  }
  KeepInView();
  UpdateEndOffset();
}

void CMemo::OnClick(float x, float y) {
  EnsureLine();
  // With rows 16 high, no top offset and y 40, 40 / 16 = 2.5 gives k = 2, the third shown row.
  // Clicks outside the rows go to the nearest shown one.
  int k = int(std::floor((y - TopOffset()) / m_lineHeight));
  const int shown = RowsShown();
  if (k >= shown) k = shown - 1;
  if (k < 0) k = 0;
  const int target = std::min(m_first + k, int(m_rows.size()) - 1);
  MoveCaretTo(target, NearestOffset(m_rows[size_t(target)], x));
  KeepInView();
  UpdateEndOffset();
}

int CMemo::RowsShown() const {
  const int shown = std::min(m_visible, int(m_rows.size()) - m_first);
  return shown > 0 ? shown : 0;
}

// Three shown rows of 16 in a height of 100 use 48, so the offset is 52 at the bottom and 26
// centred.
float CMemo::TopOffset() const {
  const float used = float(RowsShown()) * m_lineHeight;
  if (m_alignment & TEXT_ALIGN_BOTTOM) return m_rect.height - used;
  if (m_alignment & TEXT_ALIGN_VCENTER) return (m_rect.height - used) / 2.0f;
  return 0.0f;
}

float CMemo::RowLeft(const SLine& row) const {
  if (!(m_alignment & (TEXT_ALIGN_RIGHT | TEXT_ALIGN_HCENTER))) return 0.0f;
  // The text is measured whole, as the caret code measures its prefixes; row.width differs, being
  // a sum of rounded pieces and intervals.
  const float width = const_cast<CMemo*>(this)->Measure(RowText(row));
  if (m_alignment & TEXT_ALIGN_RIGHT) return m_rect.width - width;
  return (m_rect.width - width) / 2.0f;
}

void CMemo::GetCursorPosition(zelmath::Vec3<float>& out) {
  out = zelmath::Vec3<float>(0.0f, 0.0f, 0.5f);
  if (m_caretRow < 0 || size_t(m_caretRow) >= m_rows.size()) return;
  const SLine& row = m_rows[size_t(m_caretRow)];
  const int offset = RowCaret(row);
  out.x = RowLeft(row) + Measure(RowText(row), size_t(offset));
  // A caret scrolled out above the view gives a y smaller than TopOffset.
  out.y = TopOffset() + float(m_caretRow - m_first) * m_lineHeight;
}

// ---- text ----

const wchar_t* CMemo::GetText() {
  // The result lives in m_work, which GetTextOneLine and VisibleText also fill, so it holds only
  // until the next such call. Wraps leave no mark in the text.
  m_work.clear();
  for (const SLine& row : m_rows) {
    for (const SPiece& p : row.pieces) m_work += p.text;
    if (row.endKind == END_HARD) m_work += L"\r\n";
  }
  return m_work.c_str();
}

const wchar_t* CMemo::GetTextOneLine(int escape) {
  m_work.clear();
  for (const SLine& row : m_rows) {
    for (const SPiece& p : row.pieces) {
      if (!escape || p.kind != 0) {
        m_work += p.text;
        continue;
      }
      for (wchar_t c : p.text) {
        if (c == L'"')
          m_work += L"&quot;";
        else
          m_work += c;
      }
    }
    if (row.endKind == END_HARD) m_work += L' ';
  }
  return m_work.c_str();
}

const wchar_t* CMemo::GetVisibleText() { return VisibleText().c_str(); }

const std::wstring& CMemo::VisibleText() {
  const int from = std::max(m_first, 0);
  const int last = std::min(m_first + m_visible, int(m_rows.size()));
  // Summing first lets the buffer be sized once and filled in place. Every row adds a line feed,
  // even a wrapped or last one: rows of 5 and 3 characters need 10.
  size_t size = 0;
  for (int i = from; i < last; ++i) size += m_rows[size_t(i)].work.size() + 1;
  m_work.resize(size);
  wchar_t* out = &m_work[0];
  for (int i = from; i < last; ++i) {
    const std::wstring& text = m_rows[size_t(i)].work;
    out = std::copy(text.begin(), text.end(), out);
    *out++ = L'\n';
  }
  return m_work;
}

void CMemo::SetText(const wchar_t* text) {
  m_wrapped = false;
  m_rows.clear();
  m_caretRow = -1;
  m_first = 0;
  m_pending = text ? text : L"";
  m_pendingPos = 0;
  m_pendingCaret = -1;
  // Without m_unlimited the layout stops at m_visible rows and the rest of the text is not kept.
  // Empty or null text makes no rows.
  while (m_pendingPos < m_pending.size() && (m_unlimited || int(m_rows.size()) < m_visible)) {
    m_rows.emplace_back();
    ResetLine(m_rows.back());
  }
  m_pending.clear();
  m_pendingPos = 0;
}

void CMemo::SetFont(const zelcore::CFont& font) {
  m_wrapped = false;
  // Copied out before Init clears the rows. The caret does not survive the new layout.
  const std::wstring kept = GetText();
  const zelmath::Rect2<float> rect = m_rect;
  Init(font, rect, uint32_t(m_alignment), m_unlimited);
  SetText(kept.c_str());
}

// No new layout is needed, as RowLeft and TopOffset read the alignment at each call.
void CMemo::SetOrientation(uint32_t flags) { m_alignment = int32_t(flags); }

void CMemo::SetRect(const zelmath::Rect2<float>& rect) {
  m_wrapped = false;
  const std::wstring kept = GetText();
  const zelcore::CFont font = m_font;
  Init(font, rect, uint32_t(m_alignment), m_unlimited);
  SetText(kept.c_str());
}

void CMemo::Init(const zelcore::CFont& font, const zelmath::Rect2<float>& rect, uint32_t alignment, int unlimited) {
  m_wrapped = false;
  // Clear goes first because it zeroes m_visible and m_unlimited. The line height needs the font,
  // and the row count needs the line height: 100 / 16 gives 6 rows.
  Clear();
  if (&font != &m_font) m_font = font;
  m_rect = rect;
  m_rect.UpdateSize();
  m_alignment = int32_t(alignment);
  m_unlimited = unlimited ? 1 : 0;
  m_widthsCurrent = true;
  MeasureLineHeight();
  m_visible = std::max(1, int(m_rect.height / m_lineHeight));
}

int CMemo::GetCountLine() const { return int(m_rows.size()); }
int CMemo::GetCountVisibleLine() const { return m_visible; }
int CMemo::GetFirstLine() const { return m_first; }

void CMemo::SetFirstLine(int first) {
  // With 20 rows and 5 visible, the view can start at row 15 at most.
  m_first = std::min(first, int(m_rows.size()) - m_visible);
  if (m_first < 0) m_first = 0;
}

// Leaves m_visible and m_unlimited at 0, so SetText takes in nothing until Init has run again. The
// font and rectangle stay.
void CMemo::Clear() {
  m_wrapped = false;
  m_rows.clear();
  m_caretRow = -1;
  m_visible = 0;
  m_first = 0;
  m_unlimited = 0;
  m_endOffset = 0.0f;
}

bool CMemo::IsCursorVisible() const {
  if (m_caretRow < 0) return false;
  return m_first <= m_caretRow && m_caretRow < std::min(m_first + m_visible, int(m_rows.size()));
}

void CMemo::LoadFont(uint32_t flags) { m_font.Load(flags); }
void CMemo::UnLoadFont(uint32_t flags) { m_font.UnLoad(flags); }

}  // namespace zelgame
