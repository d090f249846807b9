/*
 * Lays an ordered list of inline blocks out in lines, shows a window of those lines and lets the
 * user edit them at a caret. Content changes go through the block list, and Layout then rebuilds
 * the line starts, the visible window, the alignment and the caret in that order. The caret is one
 * number counted over the positions of all blocks in the list, wrap breaks included, so code that
 * adds or removes blocks must keep it in step. The list owns its blocks through raw pointers.
 * Update feeds mouse and keyboard input into the editing methods, and Render draws the visible
 * lines and then the caret.
 */
#include "widgets/GUIRichTextBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/NewLineBlock.h"
#include "widgets/ReturnCaretBlock.h"
#include "widgets/SplitterBlock.h"
#include "widgets/TextBlockBase.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIRichTextBox";
typedef zelmath::Rect2<float> Rect;

enum : uint8_t { VK_BACK_KEY = 8, VK_RETURN_KEY = 13, VK_END_KEY = 35, VK_HOME_KEY = 36, VK_LEFT_KEY = 37,
                 VK_UP_KEY = 38, VK_RIGHT_KEY = 39, VK_DOWN_KEY = 40, VK_DELETE_KEY = 46 };

// XYZ with a diffuse colour.
const uint32_t kFVFXYZDiffuse = 0x002u | 0x040u;

CTextBlockBase* AsText(CInlineElement* block) { return dynamic_cast<CTextBlockBase*>(block); }

// Accepts null and answers false, so the result of GetBlock can be tested directly even when no
// block has the focus.
bool IsKind(const CInlineElement* block, EElementType type) { return block && block->GetElementType() == type; }

// The pieces of a text between its "\r\n" pairs.
std::vector<std::wstring> ParseNewLines(const std::wstring& text) {
  // Empty pieces are kept, so n pairs give n + 1 pieces: "a\r\n" gives "a" and an empty piece, and
  // an empty text gives one empty piece.
  std::vector<std::wstring> pieces;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(L"\r\n", from);
    if (at == std::wstring::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + 2;
  }
}

// A missing attribute leaves the value as it was, so settings not named in the file keep their
// defaults.
bool ReadBool(const TiXmlElement* element, const char* name, bool& out) {
  const zelxml::TiXmlAttribute* a = element->FindAttributeUpper(name);
  if (!a) return false;
  out = a->BoolValue();
  return true;
}

}  // namespace

CGUIRichTextBox::CGUIRichTextBox(CGUIBaseObject* parent) : CGUIBaseObject(parent) {
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    m_caretRenderSettings = render->GetRenderSettingsID(L"MT_DIFFUSE_ALPHA_3D_C");
    if (m_caretRenderSettings == -1) ZEL_LOG_ERROR("", kSource, L"No find render seting MT_DIFFUSE_ALPHA_3D_C");
    m_caretDeclaration = render->GetDeclarationID(L"XYZDiffuse");
    if (m_caretDeclaration == -1) ZEL_LOG_ERROR("", kSource, L"No find declaration XYZDiffuse.");
  }
}

CGUIRichTextBox::CGUIRichTextBox(const CGUIRichTextBox& other) : CGUIBaseObject(nullptr) { *this = other; }

// Takes over the settings but not the content: the blocks held so far are deleted and the box ends
// up empty. The caret's vertex buffer is not copied either; ReInit creates one for this box.
CGUIRichTextBox& CGUIRichTextBox::operator=(const CGUIRichTextBox& other) {
  if (this == &other) return *this;
  Clear();
  CGUIBaseObject::operator=(other);
  m_defStyle = other.m_defStyle;
  m_rect = other.m_rect;
  m_layoutRect = other.m_layoutRect;
  m_maxRect = other.m_maxRect;
  m_multiline = other.m_multiline;
  m_wordWrap = other.m_wordWrap;
  m_wordCut = other.m_wordCut;
  m_adaptSize = other.m_adaptSize;
  m_editable = other.m_editable;
  m_orientation = other.m_orientation;
  m_caretRect = other.m_caretRect;
  m_caretOnColor = other.m_caretOnColor;
  m_caretOffColor = other.m_caretOffColor;
  m_blinkPeriod = other.m_blinkPeriod;
  m_caretRenderSettings = other.m_caretRenderSettings;
  m_caretDeclaration = other.m_caretDeclaration;
  m_maxCharsCount = other.m_maxCharsCount;
  return *this;
}

CGUIRichTextBox::~CGUIRichTextBox() {
  for (CInlineElement* block : m_blocks) delete block;
  m_blocks.clear();
  m_caretBuffer.Release(0);
  ReleaseCBaseTextBlockStyle(m_defStyle);
}

CGUIBaseObject* CGUIRichTextBox::Clone() const { return new CGUIRichTextBox(*this); }

// ---- content ----

void CGUIRichTextBox::AdoptBlock(CInlineElement* block) {
  // The box's setters reach only blocks that are in the list when they are called, so a newcomer
  // has to be given the current render type, matrix and alpha here.
  block->SetHolder(this);
  block->SetParentObject(this);
  block->SetTypeTextRender(m_textRenderType);
  block->SetWorldMatrix3D(GetTempMatrix3D());
  block->SetAlpha(m_boxAlpha);
}

// Deletes the block and moves later ones down by one. Line starts and the caret are not corrected,
// so the caller must adjust them or run Layout.
void CGUIRichTextBox::RemoveBlockAt(size_t index) {
  delete m_blocks[index];
  m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(index));
}

// Each fixed layout takes old wrap breaks out and may need new ones, so they are kept for reuse
// instead of being deleted. A block of another kind is simply removed.
void CGUIRichTextBox::SpareBreakAt(size_t index) {
  CReturnCaretBlock* brk = dynamic_cast<CReturnCaretBlock*>(m_blocks[index]);
  if (!brk) return RemoveBlockAt(index);
  m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(index));
  brk->Recycle();
  m_spareBreaks.emplace_back(brk);
}

CReturnCaretBlock* CGUIRichTextBox::TakeBreak() {
  if (m_spareBreaks.empty()) return new CReturnCaretBlock();
  // Ownership leaves the spare list here and passes to the caller, which has to put the break into
  // the block list.
  CReturnCaretBlock* brk = m_spareBreaks.back().release();
  m_spareBreaks.pop_back();
  return brk;
}

// The box owns the block from here on. Several blocks can be added with relayout off and followed
// by a single Layout.
CInlineElement* CGUIRichTextBox::AppendBlock(CInlineElement* block, bool relayout) {
  if (!block) return nullptr;
  AdoptBlock(block);
  m_blocks.push_back(block);
  if (relayout) Layout();
  return block;
}

CNewLineBlock* CGUIRichTextBox::AppendNewLine(bool relayout) {
  CNewLineBlock* block = new CNewLineBlock();
  AppendBlock(block, relayout);
  return block;
}

CInlineElement* CGUIRichTextBox::InsertBlock(int position, CInlineElement* block, bool relayout) {
  if (!block) return nullptr;
  // Out-of-range positions are moved to the nearest end: with three blocks, 7 appends and -2
  // inserts at the front.
  position = std::max(0, std::min(position, int(m_blocks.size())));
  AdoptBlock(block);
  m_blocks.insert(m_blocks.begin() + position, block);
  if (relayout) Layout();
  return block;
}

CNewLineBlock* CGUIRichTextBox::InsertNewLine(int position) {
  CNewLineBlock* block = new CNewLineBlock();
  InsertBlock(position, block, true);
  return block;
}

CInlineElement* CGUIRichTextBox::AddPieces(int position, const std::wstring& text, const CBaseTextBlockStyle& style,
                                          bool separator) {
  // A copy first: the style may be one of the box's own blocks'.
  const CBaseTextBlockStyle copy(style);
  const std::vector<std::wstring> pieces = ParseNewLines(text);
  // A negative position means append, which is why the insert methods raise theirs to 0 before
  // calling.
  const bool append = position < 0;
  if (!append) position = std::max(0, std::min(position, int(m_blocks.size())));
  CInlineElement* last = nullptr;
  auto put = [&](CInlineElement* block) {
    if (append) {
      AppendBlock(block, true);
    } else {
      InsertBlock(position, block, true);
      ++position;
    }
    last = block;
  };
  for (const std::wstring& piece : pieces) {
    if (!piece.empty()) {
      if (separator)
        put(new CSplitterBlock(piece, copy));
      else
        put(new CTextBlockBase(piece, copy));
    }
    // Once the text holds a line end, each piece is followed by a new-line block, the last one
    // included: "a\r\nb" puts in a, a new line, b and a new line. Empty pieces put in no text
    // block.
    if (pieces.size() > 1) put(new CNewLineBlock());
  }
  return last;
}

CInlineElement* CGUIRichTextBox::AppendText(const std::wstring& text) { return AppendText(text, m_defStyle); }

CInlineElement* CGUIRichTextBox::AppendText(const std::wstring& text, const CBaseTextBlockStyle& style) {
  return AddPieces(-1, text, style, false);
}

CInlineElement* CGUIRichTextBox::AppendSeparator(const std::wstring& text, const CBaseTextBlockStyle& style) {
  return AddPieces(-1, text, style, true);
}

CInlineElement* CGUIRichTextBox::InsertText(int position, const std::wstring& text, const CBaseTextBlockStyle& style) {
  return AddPieces(std::max(0, position), text, style, false);
}

CInlineElement* CGUIRichTextBox::InsertSeparator(int position, const std::wstring& text,
                                                const CBaseTextBlockStyle& style) {
  return AddPieces(std::max(0, position), text, style, true);
}

// With relayout off the line starts still count the removed block, so Layout must run before lines
// are read again.
bool CGUIRichTextBox::DeleteBlock(int index, bool relayout) {
  if (index < 0 || index >= int(m_blocks.size())) return false;
  RemoveBlockAt(size_t(index));
  if (relayout) Layout();
  return true;
}

bool CGUIRichTextBox::DeleteBlock(CInlineElement* block, bool relayout) {
  const auto at = std::find(m_blocks.begin(), m_blocks.end(), block);
  if (!block || at == m_blocks.end()) return false;
  return DeleteBlock(int(at - m_blocks.begin()), relayout);
}

void CGUIRichTextBox::Clear() {
  // Line starts and the caret are indexes into the block list, so they are reset together with it
  // before Layout runs.
  for (CInlineElement* block : m_blocks) delete block;
  m_blocks.clear();
  m_lineStarts.clear();
  m_firstVisibleLine = m_lastVisibleLine = 0;
  m_cursorPos = m_cursorCount = m_cursorLine = 0;
  m_focusedBlock = -1;
  m_caretDirty = true;
  Layout();
}

void CGUIRichTextBox::SetText(const std::wstring& text) {
  Clear();
  AppendText(text, m_defStyle);
  Layout();
}

void CGUIRichTextBox::SetText(int value) { SetText(std::to_wstring(value)); }

void CGUIRichTextBox::SetText(float value) {
  char buffer[64];
  // This format writes six decimals, so 1.5 is shown as "1.500000".
  std::snprintf(buffer, sizeof(buffer), "%f", double(value));
  SetText(std::wstring(buffer, buffer + std::strlen(buffer)));
}

// The text is gathered in a member, so the pointer returned holds until the next call or the end
// of the box.
const wchar_t* CGUIRichTextBox::GetText() {
  m_textCache.clear();
  for (CInlineElement* block : m_blocks) m_textCache += block->GetText();
  return m_textCache.c_str();
}

int CGUIRichTextBox::GetTextLenght() const {
  int sum = 0;
  for (CInlineElement* block : m_blocks) sum += block->GetTextLength();
  return sum;
}

const wchar_t* CGUIRichTextBox::GetTextFromLines(int from, int to) {
  if (to < from || from < 0) {
    ZEL_LOG_ERROR("", kSource, L"CGUIRichTextBox::GetTextFromLines wrong arguments from or to!");
    return nullptr;
  }
  m_linesTextCache.clear();
  const int lines = GetLinesCount();
  if (lines == 0) return m_linesTextCache.c_str();
  const int begin = LineBegin(std::min(from, lines - 1));
  const int end = to >= lines - 1 ? int(m_blocks.size()) : LineBegin(to + 1);
  for (int i = begin; i < end; ++i) m_linesTextCache += m_blocks[size_t(i)]->GetText();
  return m_linesTextCache.c_str();
}

CInlineElement* CGUIRichTextBox::GetBlock(int index) const {
  return index >= 0 && index < int(m_blocks.size()) ? m_blocks[size_t(index)] : nullptr;
}

// ---- settings ----

void CGUIRichTextBox::SetMultiline(bool value) {
  m_multiline = value;
  Layout();
}

void CGUIRichTextBox::SetWordWrap(bool value) {
  if (value == m_wordWrap) return;
  m_wordWrap = value;
  Layout();
}

void CGUIRichTextBox::SetWordCut(bool value) {
  if (value == m_wordCut) return;
  m_wordCut = value;
  Layout();
}

void CGUIRichTextBox::SetRect(const Rect& rect) {
  m_rect = rect;
  m_rect.UpdateSize();
  // The alignment rectangle stays: the loaded control rectangle, or the last adapt-size layout's.
  Layout();
}

void CGUIRichTextBox::SetMaxRect(const Rect& rect) {
  m_maxRect = rect;
  m_maxRect.UpdateSize();
  // A box that is too large shrinks towards its top left corner. The bottom is the top minus the
  // height because the vertical axis points up.
  if (m_rect.width > m_maxRect.width) m_rect.right = m_rect.left + m_maxRect.width;
  if (m_rect.height > m_maxRect.height) m_rect.bottom = m_rect.top - m_maxRect.height;
  m_rect.UpdateSize();
  Layout();
}

void CGUIRichTextBox::SetOnClickBlocks(InlineCallback callback) {
  for (CInlineElement* block : m_blocks) block->SetOnClick(callback);
}

void CGUIRichTextBox::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  // The combined alpha is stored so that blocks added later and each layout can apply it: 0.5 x
  // 0.8 gives 0.4.
  m_boxAlpha = std::max(0.0f, std::min(1.0f, m_alpha * m_maxAlpha));
  for (CInlineElement* block : m_blocks) block->SetAlpha(m_boxAlpha);
}

void CGUIRichTextBox::SetTypeTextRender(int type) {
  CGUIBaseObject::SetTypeTextRender(type);
  // Values of 2 and above are treated as 1 for the blocks.
  m_textRenderType = type < 2 ? type : 1;
  for (CInlineElement* block : m_blocks) block->SetTypeTextRender(m_textRenderType);
}

void CGUIRichTextBox::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  const Mat4 temp = GetTempMatrix3D();
  for (CInlineElement* block : m_blocks) block->SetWorldMatrix3D(temp);
}

Rect CGUIRichTextBox::Measure() {
  if (!m_adaptSize) return m_rect;
  // The sides start at far values on the wrong side, so the first block measured replaces all four
  // of them.
  float left = 20000.0f, top = -20000.0f, right = -20000.0f, bottom = 20000.0f, depth = 0.0f;
  for (CInlineElement* block : m_blocks) {
    const Rect r = block->Measure(depth);
    depth += block->GetDepth();
    left = std::min(left, r.left);
    top = std::max(top, r.top);
    right = std::max(right, r.right);
    bottom = std::min(bottom, r.bottom);
  }
  m_rect.Set(left, top, right, bottom);
  return m_rect;
}

// ---- layout ----

HRESULT CGUIRichTextBox::ReInit() {
  if (CGUIBaseObject::ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit base class.");
  if (!CreateCaretBuffer()) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit. Create vertex buffer for cursor.");
  Layout();
  return 0;
}

bool CGUIRichTextBox::CreateCaretBuffer() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  m_caretBuffer.Release(0);
  if (FAILED(render->CreateVertexBuffer(sizeof(m_caretVertices), sizeof(SCaretVertex), zelcore::D3D_USAGE_SYSTEM_COPY,
                                        kFVFXYZDiffuse, nullptr, m_caretBuffer)))
    return false;
  // The buffer is created without data. Setting both flags makes the next UpdateCursor write
  // positions and colours into it.
  m_caretDirty = true;
  m_colorDirty = true;
  return true;
}

void CGUIRichTextBox::Layout() {
  // Calls made while a layout is running return at once; otherwise a block method that asks for a
  // layout would restart the walk over a list being changed. The flag is cleared at the end, so an
  // early return added in between would block later layouts.
  if (m_inLayout) return;
  m_inLayout = true;
  m_layoutSteps = 0;
  if (m_adaptSize)
    LayoutAdapt();
  else
    LayoutFixed();
  if (!m_lineStarts.empty()) {
    // The window comes first because the alignment starts from its first or last line.
    RefreshLinesPos();
    RefreshAlign();
  }
  if (m_editable) RefreshCursor();
  for (CInlineElement* block : m_blocks) block->SetAlpha(m_boxAlpha);
  m_inLayout = false;
}

// Walks the list once and fills lines from the left. Wraps from an earlier layout are undone on
// the way: old breaks are taken out, the halves around them are joined, and the text is cut again
// for the current width. Branches that change the list without advancing look at the same index
// again with its new neighbours. The positions set here are provisional, as RefreshAlign places
// the lines afterwards.
void CGUIRichTextBox::LayoutFixed() {
  const float W = m_rect.width;
  float x = 0.0f, y = 0.0f, lineWidth = 0.0f, lineHeight = 0.0f, depth = 0.0f;
  m_lineStarts.clear();
  if (!m_blocks.empty()) m_lineStarts.push_back(0);
  size_t i = 0;
  // Cursor positions of the blocks before block i: a wrap break taken out or put in before the
  // caret moves the caret with it, so it stays on its character.
  int walked = 0;
  auto advance = [&](size_t blocks) {
    for (size_t k = 0; k < blocks; ++k) walked += m_blocks[i + k]->GetMaxCursorPos();
    i += blocks;
  };
  while (i < m_blocks.size()) {
    ++m_layoutSteps;
    CInlineElement* block = m_blocks[i];
    block->MoveTo(m_rect.left + x, m_rect.top - y);
    const size_t count = m_blocks.size();
    CTextBlockBase* text = AsText(block);
    CTextBlockBase* next = i + 1 < count ? AsText(m_blocks[i + 1]) : nullptr;
    // A new line at the very end of the list starts no further line, so a line start never points
    // past the last block.
    if (m_multiline && IsKind(block, ET_NEW_LINE) && i + 1 < count) {
      m_lineStarts.push_back(int(i + 1));
      y += lineHeight;
      x = lineWidth = lineHeight = 0.0f;
      advance(1);
      continue;
    }
    if (IsKind(block, ET_RETURN_CARET)) {
      // The break took up one caret position, so a caret behind it moves back by one: with 10
      // positions before the break, a caret at 14 goes to 13.
      if (m_cursorPos > walked) --m_cursorPos;
      SpareBreakAt(i);
      continue;
    }
    // Text that can be joined is moved into the earlier block and the later one is deleted, so
    // pointers to the later block end here. The same index is then tried again, which lets a chain
    // of runs collapse into one.
    if (text && next && text->Concat(*next)) {
      RemoveBlockAt(i + 1);
      continue;
    }
    if (text && i + 2 < count && IsKind(m_blocks[i + 1], ET_RETURN_CARET)) {
      CTextBlockBase* after = AsText(m_blocks[i + 2]);
      if (after && text->Concat(*after)) {
        // After joining, the difference is the length of the first half. Halves of 6 and 4 at the
        // start of the box give 10 - 4 = 6, so a caret at 8 was behind the break and becomes 7.
        // The second half must still exist for this sum.
        if (m_cursorPos > walked + text->GetMaxCursorPos() - after->GetMaxCursorPos()) --m_cursorPos;
        // The higher index is removed first, so the break is still found at i + 1.
        RemoveBlockAt(i + 2);
        SpareBreakAt(i + 1);
        continue;
      }
    }
    // A run that will be cut at this line's end is measured only as far as the line: the rest
    // it leaves is measured when its own line comes.
    const float before = lineWidth;
    const bool cuts = m_multiline && text && (m_wordWrap || m_wordCut);
    float height = 0.0f, runDepth = 0.0f;
    // Gives -1 when the run fits on the line or when neither wrapping nor cutting applies; the
    // block is then measured in full.
    const int cutAt = cuts ? CutPoint(*text, W, before) : -1;
    // When this succeeds, x and the line width are not advanced. That does no harm, as the line
    // ends in this block and both are reset below.
    const bool past = cutAt >= 0 && text->MeasurePastLine(depth, before, W, height, runDepth);
    if (!past) {
      const Rect r = block->Measure(depth);
      runDepth = block->GetDepth();
      height = r.height;
      lineWidth += r.width;
      x += r.width;
    }
    depth += runDepth;
    lineHeight = std::max(lineHeight, height);
    if (cuts && (past || lineWidth > W)) {
      if (m_wordWrap) {
        int index = past ? cutAt : text->CutIndex(W - before);
        // A box narrower than one character keeps one on each line, so the wrap ends.
        if (index == 0 && before == 0.0f) index = 1;
        CTextBlockBase* rest = index >= 0 ? text->CutAt(index, false) : nullptr;
        if (rest) {
          // The order becomes text, break, rest. The break belongs to the line it ends, so the
          // next line starts at i + 2, and advancing by two lands on the rest, which may be cut
          // again.
          CReturnCaretBlock* brk = TakeBreak();
          // The caret position after the last character: the cut has just measured the block.
          InsertBlock(int(i + 1), brk, false);
          brk->MoveTo(text->GetRight(), text->GetTop());
          InsertBlock(int(i + 2), rest, false);
          m_lineStarts.push_back(int(i + 2));
          // The mirror of the steps that take breaks out: a caret behind the cut gains the
          // position of the new break.
          if (m_cursorPos > walked + text->GetMaxCursorPos()) ++m_cursorPos;
          advance(2);
        } else {
          advance(1);
        }
      } else {
        // Cut mode puts in no break and records no new line start, so in this mode a new-line
        // block is what begins the next line.
        if (past)
          text->CutAt(cutAt, true);
        else
          text->Cut(W - before, true);
        advance(1);
      }
      y += lineHeight;
      x = lineWidth = lineHeight = 0.0f;
      continue;
    }
    advance(1);
  }
  // Blocks of one line are all given the height of the tallest, which lets LineHeight read the
  // first block alone.
  for (int line = 0; line < GetLinesCount(); ++line) {
    float height = 0.0f;
    for (int b = LineBegin(line); b < LineEnd(line); ++b) height = std::max(height, m_blocks[size_t(b)]->GetHeight());
    for (int b = LineBegin(line); b < LineEnd(line); ++b) m_blocks[size_t(b)]->SetHeight(height);
  }
}

// Finds how many characters fit in the space left, or gives -1 if the whole text does. With 12
// characters and room for 5 the result is 5; with room for 12 it is -1. At the start of a line
// wrapping takes at least one character, since a cut at 0 would never get further.
int CGUIRichTextBox::CutPoint(CTextBlockBase& text, float W, float before) const {
  int index = text.CutIndex(W - before);
  if (m_wordWrap && index == 0 && before == 0.0f) index = 1;
  return index >= 0 && index < text.GetTextLength() ? index : -1;
}

// Grows the box to its content from a fixed top left corner, ending lines at new-line blocks
// without wrapping.
void CGUIRichTextBox::LayoutAdapt() {
  m_lineStarts.clear();
  if (!m_blocks.empty()) m_lineStarts.push_back(0);
  float x = 0.0f, y = 0.0f, lineHeight = 0.0f, widest = 0.0f, depth = 0.0f;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    ++m_layoutSteps;
    CInlineElement* block = m_blocks[i];
    const Rect r = block->Measure(depth);
    depth += block->GetDepth();
    block->MoveTo(m_rect.left + x, m_rect.top - y);
    x += r.width;
    lineHeight = std::max(lineHeight, r.height);
    if (m_multiline && IsKind(block, ET_NEW_LINE)) {
      widest = std::max(widest, x);
      y += lineHeight;
      x = lineHeight = 0.0f;
      if (i + 1 < m_blocks.size()) m_lineStarts.push_back(int(i + 1));
    }
  }
  widest = std::max(widest, x);
  y += lineHeight;
  m_rect.Set(m_rect.left, m_rect.top, m_rect.left + widest, m_rect.top - y);
  m_layoutRect = m_rect;
  m_firstVisibleLine = 0;
  // This is one past the last line; CorrectVisibleLines brings it back. With three lines, 0 to 3
  // becomes 0 to 2.
  m_lastVisibleLine = GetLinesCount();
  if (widest > m_maxRect.width || y > m_maxRect.height) {
    m_rect.Set(m_rect.left, m_rect.top, m_rect.left + m_maxRect.width, m_rect.top - m_maxRect.height);
    m_adaptSize = false;
    LayoutFixed();
    m_adaptSize = true;
    m_layoutRect = m_rect;
  }
}

int CGUIRichTextBox::LineBegin(int line) const {
  // Lines outside the range begin and end at the block count, so loops from LineBegin to LineEnd
  // run zero times for them.
  if (line < 0 || line >= GetLinesCount()) return int(m_blocks.size());
  return m_lineStarts[size_t(line)];
}

int CGUIRichTextBox::LineEnd(int line) const {
  if (line < 0 || line + 1 >= GetLinesCount()) return int(m_blocks.size());
  return m_lineStarts[size_t(line) + 1];
}

float CGUIRichTextBox::LineHeight(int line) const {
  const int first = LineBegin(line);
  return first < int(m_blocks.size()) ? m_blocks[size_t(first)]->GetHeight() : 0.0f;
}

float CGUIRichTextBox::LineHeightMain(int line) const {
  const int first = LineBegin(line);
  return first < int(m_blocks.size()) ? m_blocks[size_t(first)]->GetHeightMain() : 0.0f;
}

void CGUIRichTextBox::CorrectVisibleLines() {
  const int lines = GetLinesCount();
  // The window keeps its span while the anchored end is clamped: the last line for bottom
  // alignment, the first otherwise. With ten lines and top alignment, a window 9 to 13 becomes 6
  // to 9.
  const int span = m_lastVisibleLine - m_firstVisibleLine;
  if (m_orientation & TEXT_ALIGN_BOTTOM) {
    m_lastVisibleLine = std::min(std::max(m_lastVisibleLine, 0), lines - 1);
    m_firstVisibleLine = std::max(m_lastVisibleLine - span, 0);
  } else {
    m_firstVisibleLine = std::max(m_firstVisibleLine, 0);
    m_firstVisibleLine = std::min(m_firstVisibleLine, lines - span);
    m_lastVisibleLine = std::min(m_firstVisibleLine + span, lines - 1);
  }
}

void CGUIRichTextBox::RefreshLinesPos() {
  if (m_lineStarts.empty() || m_blocks.empty()) return;
  CorrectVisibleLines();
  const int lines = GetLinesCount();
  const float H = m_rect.height;
  // These are references, so the loops below change the window itself.
  int& first = m_firstVisibleLine;
  int& last = m_lastVisibleLine;
  const bool bottom = (m_orientation & TEXT_ALIGN_BOTTOM) != 0;
  const int start = bottom ? last : first;
  float sum = 0.0f;
  if (start < 0 || start >= lines)
    ZEL_LOG_ERROR("", kSource, L"RTB - Invalid lines");
  else
    sum = LineHeight(start);
  // Each loop adds the line it stands on before it moves on, the starting line included.
  if (!bottom) {
    last = first;
    while (last < lines - 1) {
      sum += LineHeight(last);
      if (sum >= H) break;
      ++last;
    }
    // If the text ended before the box was full, the window grows the other way, so space at the
    // end of the text is filled with earlier lines.
    while (first > 0) {
      sum += LineHeight(first);
      if (sum >= H) break;
      --first;
    }
  } else {
    first = last;
    while (first > 0) {
      sum += LineHeight(first);
      if (sum >= H) break;
      --first;
    }
    while (last < lines - 1) {
      sum += LineHeight(last);
      if (sum >= H) break;
      ++last;
    }
  }
  // The window always names existing lines.
  last = std::max(0, std::min(last, lines - 1));
  first = std::max(0, std::min(first, last));
}

void CGUIRichTextBox::PlaceLineTop(int line, float top) {
  for (int b = LineBegin(line); b < LineEnd(line); ++b) m_blocks[size_t(b)]->SetTop(top);
}

void CGUIRichTextBox::PlaceLineBottom(int line, float bottom) {
  for (int b = LineBegin(line); b < LineEnd(line); ++b) m_blocks[size_t(b)]->SetBottom(bottom);
}

void CGUIRichTextBox::SetAlignTop() {
  float y = m_layoutRect.top;
  for (int line = m_firstVisibleLine; line < GetLinesCount(); ++line) {
    PlaceLineTop(line, y);
    y -= LineHeight(line);
  }
  y = m_layoutRect.top;
  for (int line = m_firstVisibleLine - 1; line >= 0; --line) {
    y += LineHeight(line);
    PlaceLineTop(line, y);
  }
}

void CGUIRichTextBox::SetAlignBottom() {
  // The last visible line stands on the bottom edge. Lines above are placed by their bottoms, and
  // hidden lines after it hang below the edge by their tops.
  float y = m_layoutRect.bottom;
  for (int line = m_lastVisibleLine; line >= 0; --line) {
    PlaceLineBottom(line, y);
    y += LineHeight(line);
  }
  y = m_layoutRect.bottom;
  for (int line = m_lastVisibleLine + 1; line < GetLinesCount(); ++line) {
    PlaceLineTop(line, y);
    y -= LineHeight(line);
  }
}

void CGUIRichTextBox::SetAlignCenter() {
  const int lines = GetLinesCount();
  const float middle = m_layoutRect.top - m_layoutRect.height / 2.0f;
  const int mid = lines / 2;
  float top = 0.0f;
  if (lines % 2) {
    top = middle + LineHeight(mid) - LineHeightMain(mid) / 2.0f;
  } else {
    top = middle;
  }
  PlaceLineTop(mid, top);
  float above = top;
  for (int line = mid - 1; line >= 0; --line) {
    above += LineHeight(line);
    PlaceLineTop(line, above);
  }
  float below = top - LineHeight(mid);
  for (int line = mid + 1; line < lines; ++line) {
    PlaceLineTop(line, below);
    below -= LineHeight(line);
  }
}

void CGUIRichTextBox::RefreshAlign() {
  if (m_blocks.empty() || m_lineStarts.empty()) return;
  if (m_orientation & TEXT_ALIGN_BOTTOM)
    SetAlignBottom();
  else if (m_orientation & TEXT_ALIGN_VCENTER)
    SetAlignCenter();
  else
    SetAlignTop();
  for (int line = 0; line < GetLinesCount(); ++line) {
    float width = 0.0f;
    for (int b = LineBegin(line); b < LineEnd(line); ++b) width += m_blocks[size_t(b)]->GetWidth();
    // The shift is the space the line leaves free. In a box 200 wide a line of 150 moves by 50
    // when aligned right and by 25 when centred; right wins if both flags are set.
    float x = m_layoutRect.left;
    if (m_orientation & TEXT_ALIGN_RIGHT)
      x += m_layoutRect.width - width;
    else if (m_orientation & TEXT_ALIGN_HCENTER)
      x += (m_layoutRect.width - width) / 2.0f;
    for (int b = LineBegin(line); b < LineEnd(line); ++b) {
      m_blocks[size_t(b)]->SetLeft(x);
      x += m_blocks[size_t(b)]->GetWidth();
    }
  }
}

// ---- scrolling ----

float CGUIRichTextBox::GetFullHeight() const {
  float sum = 0.0f;
  for (int line = 0; line < GetLinesCount(); ++line) sum += LineHeight(line);
  return sum;
}

bool CGUIRichTextBox::CanScroll() const { return GetFullHeight() > m_rect.height; }

int CGUIRichTextBox::GetScrollPercent() const {
  if (m_lineStarts.empty()) return 0;
  const float full = GetFullHeight();
  if (m_rect.height >= full) return 100;
  if (full == 0.0f) return 100;
  float before = 0.0f;
  for (int line = 0; line < m_firstVisibleLine && line < GetLinesCount(); ++line) before += LineHeight(line);
  // Compares the height above the window with the height that does not fit: a text of 300 in a box
  // of 100 with 100 above the window gives 100 x 100 / 200 = 50.
  return int(before * 100.0f / (full - m_rect.height));
}

void CGUIRichTextBox::Scroll(int percent) {
  if (percent < 0 || percent > 100 || m_lineStarts.empty()) return;
  const float full = GetFullHeight();
  if (full < m_rect.height) return;
  if (percent == 0) return ScrollUp();
  if (percent == 100) return ScrollDown();
  const int lines = GetLinesCount();
  const float surplus = full - m_rect.height;
  if (!(m_orientation & TEXT_ALIGN_BOTTOM)) {
    const float target = surplus * float(percent) / 100.0f;
    float sum = 0.0f;
    int line = 0;
    for (; line < lines - 1; ++line) {
      sum += LineHeight(line);
      if (sum >= target) break;
    }
    m_firstVisibleLine = line;
  } else {
    const float target = surplus * float(100 - percent) / 100.0f;
    float sum = 0.0f;
    int count = 0;
    for (; count < lines; ++count) {
      sum += LineHeight(lines - 1 - count);
      if (sum >= target) break;
    }
    m_lastVisibleLine = std::max(0, lines - 1 - count);
  }
  // Reaching either end changes the anchor to that end, so the window is then built from the line
  // at the edge. The test for the first line comes second and wins when both hold.
  if (m_lastVisibleLine == lines - 1) m_orientation = TEXT_ALIGN_BOTTOM;
  if (m_firstVisibleLine == 0) m_orientation = 0;
  RefreshLinesPos();
  RefreshAlign();
}

void CGUIRichTextBox::Scroll(int lines, bool up, bool enable) {
  if (!enable || m_lineStarts.empty() || GetFullHeight() < m_rect.height) return;
  const int count = GetLinesCount();
  // Moves the anchored end of the window; RefreshLinesPos finds the other end from it.
  int& line = (m_orientation & TEXT_ALIGN_BOTTOM) ? m_lastVisibleLine : m_firstVisibleLine;
  line = up ? std::max(0, line - lines) : std::min(count - 1, line + lines);
  if (m_lastVisibleLine == count - 1) m_orientation = TEXT_ALIGN_BOTTOM;
  if (m_firstVisibleLine == 0) m_orientation = 0;
  RefreshLinesPos();
  RefreshAlign();
}

void CGUIRichTextBox::ScrollDown() {
  m_orientation = TEXT_ALIGN_BOTTOM;
  // Setting the anchored line is enough, as the first visible line is worked out from it.
  m_lastVisibleLine = GetLinesCount() - 1;
  RefreshLinesPos();
  RefreshAlign();
}

void CGUIRichTextBox::ScrollUp() {
  m_orientation = 0;
  m_firstVisibleLine = 0;
  RefreshLinesPos();
  RefreshAlign();
}

// ---- loading ----

HRESULT CGUIRichTextBox::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "RichTextBox", flags, kSource);
}

HRESULT CGUIRichTextBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  const TiXmlElement* style = element->FirstChildElementUpper("Style");
  if (!style || FAILED(InitCBaseTextBlockStyle(m_defStyle, style))) ZEL_LOG_ERROR("", kSource, L"Load default style.");
  if (const TiXmlElement* properties = element->FirstChildElementUpper("Properties")) {
    ReadBool(properties, "MultiLine", m_multiline);
    ReadBool(properties, "WordCut", m_wordCut);
    ReadBool(properties, "WordWrap", m_wordWrap);
    ReadBool(properties, "AdaptSize", m_adaptSize);
    ReadBool(properties, "Editable", m_editable);
    m_orientation = LoadTextOrientation(properties);
    // LayoutFixed asks for wrapping before cutting, so wrapping has to be switched off for the cut
    // to take effect.
    if (m_wordCut) m_wordWrap = false;
  }
  // The rectangle has to be known before the content is read, because each block added below is
  // laid out against it at once.
  if (m_trigger) {
    m_rect = GetRectTrigger(2, 0);
    m_layoutRect = m_rect;
  }
  if (TiXmlElement* content = element->FirstChildElementUpper("Content")) {
    for (TiXmlElement* child = content->IterateChildrenElement(nullptr); child;
         child = content->IterateChildrenElement(child)) {
      std::string tag = child->Value() ? child->Value() : "";
      // Tags match in either case. Children with other names are skipped without an error.
      for (char& c : tag)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      CTextBlockBase* block = nullptr;
      if (tag == "TEXTBLOCK")
        block = new CTextBlockBase();
      else if (tag == "NEWLINEBLOCK")
        block = new CNewLineBlock();
      else
        continue;
      block->SetDefaultKeyText(m_defaultKeyText.c_str());
      block->LoadProperty(child, 0, flags);
      // The pointer is not used after this call, since the layout may join the new block to the
      // one before it and delete it.
      AppendBlock(block, true);
    }
  }
  Layout();
  // Repeated after loading so that the blocks just added take the combined alpha.
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

// ---- caret ----

int CGUIRichTextBox::PositionsBefore(int index) const {
  // An index past the end gives the total, which is also the last valid caret position.
  int sum = 0;
  for (int i = 0; i < index && i < int(m_blocks.size()); ++i) sum += m_blocks[size_t(i)]->GetMaxCursorPos();
  return sum;
}

int CGUIRichTextBox::BlockUnder(int position) const {
  if (m_blocks.empty()) return -1;
  int sum = 0;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    sum += m_blocks[i]->GetMaxCursorPos();
    // A position on the border of two blocks belongs to the later one. For blocks of 5 and 3
    // positions, 4 gives block 0 and 5 gives block 1; 8, the end of the text, falls through to the
    // last block.
    if (sum > position) return int(i);
  }
  return int(m_blocks.size()) - 1;
}

// Brings the caret back in step after blocks have changed. The count comes first, as the position
// is clamped to it, and the focused block is found from the clamped position.
void CGUIRichTextBox::RefreshCursor() {
  m_cursorCount = PositionsBefore(int(m_blocks.size()));
  m_cursorPos = std::max(0, std::min(m_cursorPos, m_cursorCount));
  m_focusedBlock = BlockUnder(m_cursorPos);
  m_caretDirty = true;
}

void CGUIRichTextBox::SetCursorPos(int position) {
  m_cursorPos = position;
  RefreshCursor();
  m_caretDirty = true;
}

void CGUIRichTextBox::SetFocusedBlock(int index) {
  if (m_blocks.empty()) return;
  m_focusedBlock = std::max(0, std::min(index, int(m_blocks.size()) - 1));
  // The caret goes before the first character of the block.
  m_cursorPos = PositionsBefore(m_focusedBlock);
  m_caretDirty = true;
}

void CGUIRichTextBox::SetFocus(int focus) {
  const bool before = m_focus != 0;
  CGUIBaseObject::SetFocus(focus);
  m_blinkTime = 0.0f;
  m_colorDirty = true;
  m_caretShown = focus == 1;
  // Character input is switched only when the focus really changes, so repeated calls with the
  // same state do not enable or disable it twice.
  if (before == (m_focus != 0)) return;
  if (zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance()) {
    if (m_focus)
      keyboard->EnableInputChar();
    else
      keyboard->DisableInputChar();
  }
}

bool CGUIRichTextBox::FocusedIs(EElementType type) const { return IsKind(GetBlock(m_focusedBlock), type); }

// Compares the exact element type, because new lines and other blocks can also be cast to the text
// class but must not take typed characters.
CTextBlockBase* CGUIRichTextBox::FocusedEditableText() const {
  CInlineElement* block = GetBlock(m_focusedBlock);
  return IsKind(block, ET_TEXT_BLOCK) && block->GetEditable() ? AsText(block) : nullptr;
}

void CGUIRichTextBox::MoveCursor(MOVE_CURSOR move) {
  m_blinkTime = 0.0f;
  m_caretShown = true;
  // Shown means drawn in the shown colour from this frame on, not after the next blink.
  m_colorDirty = true;
  if (m_blocks.empty()) return;
  const int old = m_cursorPos;
  switch (move) {
    case MC_LEFT:
    case MC_RIGHT:
      m_cursorPos = move == MC_LEFT ? std::max(0, m_cursorPos - 1) : std::min(m_cursorCount, m_cursorPos + 1);
      RefreshCursor();
      // The caret may not stand on a splitter, so a step that would land on one is taken back.
      if (FocusedIs(ET_SPLITTER)) {
        m_cursorPos = old;
        RefreshCursor();
      }
      break;
    case MC_LINE_START:
    case MC_LINE_END: {
      m_cursorLine = 0;
      for (int line = 0; line < GetLinesCount(); ++line)
        if (m_lineStarts[size_t(line)] <= m_focusedBlock) m_cursorLine = line;
      const int first = LineBegin(m_cursorLine);
      const int last = LineEnd(m_cursorLine) - 1;
      if (move == MC_LINE_START) {
        while (m_focusedBlock > first && !IsKind(m_blocks[size_t(m_focusedBlock) - 1], ET_SPLITTER)) --m_focusedBlock;
        m_cursorPos = PositionsBefore(m_focusedBlock);
      } else {
        while (m_focusedBlock < last && !IsKind(m_blocks[size_t(m_focusedBlock) + 1], ET_SPLITTER)) ++m_focusedBlock;
        // The break or new line closes the line, and a position after it would already be on the
        // next one. Stepping back puts the caret behind the last character instead.
        if ((FocusedIs(ET_RETURN_CARET) || FocusedIs(ET_NEW_LINE)) && m_focusedBlock > 0) --m_focusedBlock;
        m_cursorPos = PositionsBefore(m_focusedBlock + 1);
      }
      RefreshCursor();
      break;
    }
    default: break;
  }
  m_caretDirty = true;
}

void CGUIRichTextBox::ProcessKeyS(int kind) {
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  if (!keyboard) return;
  if (keyboard->IsVKey(VK_RETURN_KEY, kind) && m_editable && m_multiline) {
    InsertNewLine(m_cursorPos, 0);
    MoveCursor(MC_RIGHT);
  }
  if (keyboard->IsVKey(VK_LEFT_KEY, kind)) MoveCursor(MC_LEFT);
  if (keyboard->IsVKey(VK_RIGHT_KEY, kind)) MoveCursor(MC_RIGHT);
  if (keyboard->IsVKey(VK_HOME_KEY, kind)) MoveCursor(MC_LINE_START);
  if (keyboard->IsVKey(VK_END_KEY, kind)) MoveCursor(MC_LINE_END);
  if (keyboard->IsVKey(VK_UP_KEY, kind) || keyboard->IsVKey(VK_DOWN_KEY, kind)) {
    m_blinkTime = 0.0f;
    m_caretShown = true;
    m_colorDirty = true;
    if (!m_blocks.empty()) m_caretDirty = true;
  }
  if (keyboard->IsVKey(VK_DELETE_KEY, kind)) DeleteChar(0);
  if (keyboard->IsVKey(VK_BACK_KEY, kind)) DeleteChar(1);
}

CTextBlockBase* CGUIRichTextBox::InsertDefTextBlockToCurrentPos() {
  CTextBlockBase* block = new CTextBlockBase(L"", m_defStyle);
  block->SetEditable(true);
  // In an empty box the focused index is -1, so the new block goes in at 0.
  InsertBlock(m_focusedBlock + 1, block, true);
  return block;
}

// On a wrap break the caret moves on to the start of the next line. On a new line just the focus
// goes back to the block before: for a text of 5 and a caret at 5, the offset into that text is 5,
// so typing continues at its end.
void CGUIRichTextBox::StepOverBreaks() {
  if (FocusedIs(ET_RETURN_CARET) && m_cursorPos < m_cursorCount) {
    ++m_cursorPos;
    RefreshCursor();
  }
  if (FocusedIs(ET_NEW_LINE) && m_focusedBlock > 0) --m_focusedBlock;
}

void CGUIRichTextBox::InsertSymbol(wchar_t ch) {
  // Characters the default font lacks are dropped, so the text never receives one from typing that
  // this font cannot draw.
  if (!m_defStyle.defFont || !m_defStyle.defFont->IsChar(ch) || !m_editable) return;
  if (m_blocks.empty()) InsertDefTextBlockToCurrentPos();
  RefreshCursor();
  StepOverBreaks();
  if (ch == L'\t') return;
  if (CTextBlockBase* text = FocusedEditableText()) {
    text->InsertChar(ch, m_cursorPos - PositionsBefore(m_focusedBlock));
    // The caret must be past the new character before Layout runs, because the layout moves it
    // from there when it takes breaks out or puts them in.
    ++m_cursorPos;
    ++m_cursorCount;
  } else {
    CTextBlockBase* block = InsertDefTextBlockToCurrentPos();
    block->SetText(std::wstring(1, ch));
    ++m_cursorPos;
    ++m_cursorCount;
    RefreshCursor();
  }
  m_caretDirty = true;
  Layout();
}

// Finds the block that holds the character next to the caret and acts by its kind: editable text
// loses one character, a wrap break is stepped over, splitters stay, and other blocks that are not
// editable are removed.
void CGUIRichTextBox::DeleteChar(int backwards) {
  // Each pass steps over at most one wrap break, so the walk ends within the blocks.
  for (size_t pass = 0; pass <= m_blocks.size() + 1; ++pass) {
    int found = -1, start = 0;
    for (size_t i = 0, sum = 0; i < m_blocks.size(); ++i) {
      const int from = int(sum);
      const int to = from + m_blocks[i]->GetMaxCursorPos();
      sum = size_t(to);
      // The ranges differ at a border. For blocks of 5 and 3 with the caret at 5, deleting
      // backwards picks block 0 at offset 5, and deleting forwards picks block 1 at offset 0.
      const bool inside = backwards ? (m_cursorPos > from && m_cursorPos <= to) : (m_cursorPos >= from && m_cursorPos < to);
      if (inside) {
        found = int(i);
        start = from;
        break;
      }
    }
    if (found < 0) {
      if (!m_blocks.empty()) m_focusedBlock = std::max(0, std::min(m_focusedBlock, int(m_blocks.size()) - 1));
      return;
    }
    CInlineElement* block = m_blocks[size_t(found)];
    const int offset = m_cursorPos - start;
    block->DeleteCharCallback(block, nullptr);
    if (IsKind(block, ET_TEXT_BLOCK) && block->GetEditable()) {
      CTextBlockBase* text = AsText(block);
      text->DeleteCharCallback(offset, backwards);
      if (backwards) --m_cursorPos;
      // An emptied text block is removed from the list, and the caret is refreshed because the
      // focused index may have pointed at it.
      if (text->GetTextStr().empty()) {
        RemoveBlockAt(size_t(found));
        RefreshCursor();
      }
      m_caretDirty = true;
      Layout();
      return;
    }
    if (block->GetEditable() || IsKind(block, ET_SPLITTER)) {
      Layout();
      return;
    }
    if (IsKind(block, ET_RETURN_CARET)) {
      // A wrap break holds no character of the text. The caret crosses it and the search runs
      // again, so the key still deletes a visible character in one press.
      m_cursorPos += backwards ? -1 : 1;
      if (m_cursorPos < 0 || m_cursorPos > m_cursorCount) {
        m_cursorPos = std::max(0, std::min(m_cursorPos, m_cursorCount));
        return;
      }
      continue;
    }
    m_cursorPos -= block->GetMaxCursorPos();
    RemoveBlockAt(size_t(found));
    RefreshCursor();
    m_caretDirty = true;
    Layout();
    return;
  }
}

// Takes ownership in either case: without editable text at the caret the block is deleted and null
// is returned, so the caller must not use its own pointer afterwards.
CInlineElement* CGUIRichTextBox::InsertBlock(int, CInlineElement* block, int, bool relayout) {
  if (!block) return nullptr;
  RefreshCursor();
  StepOverBreaks();
  CTextBlockBase* text = FocusedEditableText();
  if (!text) {
    delete block;
    return nullptr;
  }
  const int offset = m_cursorPos - PositionsBefore(m_focusedBlock);
  CTextBlockBase* rest = text->CutAt(offset, false);
  // With nothing to cut off, an empty copy of the focused text takes the place of the rest, which
  // keeps the same style.
  if (!rest) {
    rest = new CTextBlockBase(*text);
    rest->SetText(L"");
  }
  InsertBlock(m_focusedBlock + 1, block, true);
  InsertBlock(m_focusedBlock + 1, rest, relayout);
  RefreshCursor();
  return block;
}

CNewLineBlock* CGUIRichTextBox::InsertNewLine(int position, int flag) {
  // The result is null when the caret is not in editable text; the new block has then already been
  // deleted.
  return static_cast<CNewLineBlock*>(InsertBlock(position, new CNewLineBlock(), flag, true));
}

void CGUIRichTextBox::UpdateCursor(float frameTime) {
  bool changed = false;
  if (m_caretDirty) {
    RefreshCursor();
    // Without a focused block the caret stands at the top left corner of the box, 16 high.
    float x = m_rect.left, z = m_rect.top, height = 16.0f;
    if (CInlineElement* block = GetBlock(m_focusedBlock)) {
      const Vec3 at = block->GetCursorCoords(m_cursorPos - PositionsBefore(m_focusedBlock));
      x = at.x;
      z = at.z;
      height = block->GetHeight();
    }
    const float top = m_caretRect.top, bottom = top - height;
    const float left = m_caretRect.left, right = m_caretRect.right;
    // The corners go left top, left bottom, right top, right bottom, as the triangle strip in
    // RenderCaret needs them. The colours are carried over, since they are updated separately
    // below.
    m_caretVertices[0] = {x + left, 0.0f, z + top, m_caretVertices[0].color};
    m_caretVertices[1] = {x + left, 0.0f, z + bottom, m_caretVertices[1].color};
    m_caretVertices[2] = {x + right, 0.0f, z + top, m_caretVertices[2].color};
    m_caretVertices[3] = {x + right, 0.0f, z + bottom, m_caretVertices[3].color};
    m_caretDirty = false;
    changed = true;
  }
  // The time restarts at 0 after each change, and moving the caret or setting the focus restarts
  // it too, so the caret stays visible for a full period after a move.
  m_blinkTime += frameTime;
  if (m_blinkTime > m_blinkPeriod) {
    m_blinkTime = 0.0f;
    m_caretShown = !m_caretShown;
    m_colorDirty = true;
  }
  if (m_colorDirty) {
    for (SCaretVertex& v : m_caretVertices) v.color = m_caretShown ? m_caretOnColor : m_caretOffColor;
    m_colorDirty = false;
    changed = true;
  }
  // Uploads only when the position or the colour has changed.
  if (changed && !m_caretBuffer.Empty()) m_caretBuffer.SetData(0, m_caretVertices, sizeof(m_caretVertices));
}

// ---- frame ----

HRESULT CGUIRichTextBox::Update(float frameTime, CMouseCursor* cursor) {
  if (!cursor) return 0;
  CGUIBaseObject::Update(frameTime, cursor);
  const Vec3 p = cursor->GetPosition3D(1);
  const Vec3 origin = GetPosition3D();
  // The mouse position is taken relative to the box and cut to whole units before it is compared
  // with the rectangle.
  const float x = float(int(p.x - origin.x)), y = float(int(p.z - origin.z));
  m_mouseInsideBefore = m_mouseInside;
  m_mouseInside = x >= m_rect.left && x <= m_rect.right && y <= m_rect.top && y >= m_rect.bottom;
  // One more update runs after the mouse has left, so blocks can notice that it is gone. The end
  // index is taken before the loop, so a block's Update must not change the list.
  if (!m_lineStarts.empty() && (m_mouseInside || m_mouseInsideBefore)) {
    const int end = LineEnd(m_lastVisibleLine);
    for (int b = LineBegin(m_firstVisibleLine); b < end; ++b) m_blocks[size_t(b)]->Update(frameTime, cursor);
  }
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  // A press outside the box takes the focus away, and a box that is not editable cannot gain it.
  if (mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED)) SetFocus(m_editable && m_mouseInside ? 1 : 0);
  m_focusedBefore = m_focus != 0;
  if (m_focus && m_editable) {
    if (zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance()) {
      // Several characters can arrive in one frame, so the queue is read until it returns 0. They
      // are inserted before the control keys are handled.
      for (wchar_t ch = keyboard->GetChar(); ch != 0; ch = keyboard->GetChar()) InsertSymbol(ch);
      ProcessKeyS(zelcore::KEY_STATE_PRESSED);
      ProcessKeyS(zelcore::KEY_STATE_REPEAT);
    }
    UpdateCursor(frameTime);
  }
  return 0;
}

HRESULT CGUIRichTextBox::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory");
  if (!GetVisible()) return 0;
  if (!m_lineStarts.empty()) {
    const int end = LineEnd(m_lastVisibleLine);
    for (int b = LineBegin(m_firstVisibleLine); b < end; ++b)
      if (m_blocks[size_t(b)]->Render() < 0) ZEL_LOG_ERROR("", kSource, L"Draw element.");
  }
  // The caret is drawn after the blocks, so it lies over the text.
  if (m_focus && m_editable) return RenderCaret();
  return 0;
}

HRESULT CGUIRichTextBox::RenderCaret() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || m_caretBuffer.Empty()) return 0;
  // For type 0 the depth setting is pushed here and popped at the end. The failures are chained
  // instead of returning early so that each path reaches the pop.
  const int type = GetTypeTextRender(0);
  if (type == 0) render->SetGlobalZEnable(0, true);
  HRESULT result = 0;
  render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  if (FAILED(render->BindDeclaration(m_caretDeclaration))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Bind declaration cursor.");
  } else if (FAILED(render->SetVertexBuffer(0, m_caretBuffer, 0))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Set vertex buffer cursor.");
  } else if (FAILED(render->BindRenderSettings(m_caretRenderSettings, 0, 0, 1, false))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Bind render seting cursor");
  } else if (FAILED(render->DrawPrimitive(zelcore::D3D_PT_TRIANGLESTRIP, 0, 2))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Draw prmitive cursor");
  }
  if (type == 0) render->PopGlobalZEnable();
  return result;
}

}  // namespace zelgame
