// zelgame::CGUIRichTextBox: a control showing text made of styled blocks (runs, line breaks,
// wrap breaks, separators), laid out in lines inside its rectangle: wrapped or cut where a run
// does not fit, grown to fit its content up to a maximum, aligned, drawn through a window of
// visible lines that scrolls, and, when editable, typed into with a blinking caret. The box owns
// its blocks. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Rect2.h"
#include "gui/GUIBaseObject.h"
#include "render/VertexBuffer.h"
#include "widgets/BaseTextBlockStyle.h"
#include "widgets/GUIEditBox.h"
#include "widgets/InlineElement.h"
#include "widgets/ReturnCaretBlock.h"

namespace zelgame {

class ZELFactory;
class CTextBlockBase;
class CNewLineBlock;

class CGUIRichTextBox : public CGUIBaseObject {
  friend class ZELFactory;

 public:
  explicit CGUIRichTextBox(CGUIBaseObject* parent = nullptr);
  ~CGUIRichTextBox() override;

  // ---- content ----
  // The block appended (null ignored); the box owns it.
  CInlineElement* AppendBlock(CInlineElement* block, bool relayout = true);
  CNewLineBlock* AppendNewLine(bool relayout = true);
  // Pieces between "\r\n" become blocks in a copy of the style; with several pieces each is
  // followed by a line break. The last block made, or null.
  CInlineElement* AppendText(const std::wstring& text);
  CInlineElement* AppendText(const std::wstring& text, const CBaseTextBlockStyle& style);
  CInlineElement* AppendSeparator(const std::wstring& text, const CBaseTextBlockStyle& style);
  // As the append forms, the pieces in order at the position.
  CInlineElement* InsertText(int position, const std::wstring& text, const CBaseTextBlockStyle& style);
  CInlineElement* InsertSeparator(int position, const std::wstring& text, const CBaseTextBlockStyle& style);
  CNewLineBlock* InsertNewLine(int position);
  CInlineElement* InsertBlock(int position, CInlineElement* block, bool relayout);
  bool DeleteBlock(int index, bool relayout);
  bool DeleteBlock(CInlineElement* block, bool relayout);
  void Clear();
  void SetText(const std::wstring& text);
  void SetText(int value);
  void SetText(float value);
  const wchar_t* GetText();
  const wchar_t* GetTextRep() { return GetText(); }
  int GetTextLenght() const;
  // Null (logged) when to < from or from < 0.
  const wchar_t* GetTextFromLines(int from, int to);
  CInlineElement* GetBlock(int index) const;
  int GetBlocksCount() const { return int(m_blocks.size()); }
  int GetLinesCount() const { return int(m_lineStarts.size()); }
  int GetVisibleLinesCount() const { return m_lastVisibleLine - m_firstVisibleLine + 1; }
  int GetFirstVisibleLine() const { return m_firstVisibleLine; }
  int GetLastVisibleLine() const { return m_lastVisibleLine; }
  const std::vector<int>& GetLineStarts() const { return m_lineStarts; }
  // How many steps the last layout's walk over the blocks took.
  int GetLayoutSteps() const { return m_layoutSteps; }

  // ---- settings ----
  void SetMultiline(bool value);
  void SetWordWrap(bool value);
  void SetWordCut(bool value);
  void SetAdaptSize(bool value) { m_adaptSize = value; }
  void SetEditable(bool value) { m_editable = value; }
  void SetMaxCharsCount(int count) { m_maxCharsCount = count; }
  int GetMaxCharsCount() const { return m_maxCharsCount; }
  void SetOrientation(uint32_t orientation) { m_orientation = orientation; }
  void AddOrientation(uint32_t bits) { m_orientation |= bits; }
  uint32_t GetOrientation() const { return m_orientation; }
  bool GetMultiline() const { return m_multiline; }
  bool GetWordWrap() const { return m_wordWrap; }
  bool GetWordCut() const { return m_wordCut; }
  bool GetAdaptSize() const { return m_adaptSize; }
  bool GetEditable() const { return m_editable; }
  using CGUIBaseObject::GetRect;
  const zelmath::Rect2<float>& GetRect() const { return m_rect; }
  void SetRect(const zelmath::Rect2<float>& rect);
  const zelmath::Rect2<float>& GetLayoutRect() const { return m_layoutRect; }
  const zelmath::Rect2<float>& GetMaxRect() const { return m_maxRect; }
  // Shrinks the box rectangle's size to the new maximum when larger.
  void SetMaxRect(const zelmath::Rect2<float>& rect);
  const CBaseTextBlockStyle& GetDefStyle() const { return m_defStyle; }
  void SetDefStyle(const CBaseTextBlockStyle& style) { m_defStyle = style; }
  void SetOnClickBlocks(InlineCallback callback);
  // The bounding box of the blocks with adapt size; the box rectangle.
  zelmath::Rect2<float> Measure();

  // ---- scrolling ----
  bool CanScroll() const;
  float GetFullHeight() const;
  int GetScrollPercent() const;
  void Scroll(int percent);
  void Scroll(int lines, bool up, bool enable);
  void ScrollUp();
  void ScrollDown();

  // ---- caret and editing ----
  void RefreshCursor();
  void SetCursorPos(int position);
  int GetCursorPos() const { return m_cursorPos; }
  int GetCursorCount() const { return m_cursorCount; }
  int GetFocusedBlock() const { return m_focusedBlock; }
  void SetFocusedBlock(int index);
  void SetFocus(int focus) override;
  void MoveCursor(MOVE_CURSOR move);
  void ProcessKeyS(int kind);
  void InsertSymbol(wchar_t ch);
  void DeleteChar(int backwards);
  CTextBlockBase* InsertDefTextBlockToCurrentPos();
  // Splits the text block under the caret and puts the block between the halves; null (the
  // block deleted) when the caret is on no editable text block.
  CInlineElement* InsertBlock(int position, CInlineElement* block, int flag, bool relayout);
  CNewLineBlock* InsertNewLine(int position, int flag);
  void UpdateCursor(float frameTime);
  // Draws the caret's strip as it stands, whatever the focus, without rebuilding its vertices
  // (for looking at where the caret is).
  HRESULT RenderDebugRect() { return RenderCaret(); }
  struct SCaretVertex {
    float x, y, z;
    uint32_t color;
  };
  const SCaretVertex* GetCaretVertices() const { return m_caretVertices; }
  zelcore::CVertexBuffer& GetCaretBuffer() { return m_caretBuffer; }
  int GetCursorLine() const { return m_cursorLine; }
  bool GetCaretShown() const { return m_caretShown; }
  float GetBlinkPeriod() const { return m_blinkPeriod; }

  // ---- the element's slots ----
  using CGUIBaseObject::Load;
  // Reads the file's first "RichTextBox" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  HRESULT ReInit() override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  void UpdateTempMatrix() override;
  void SetAlpha(float alpha) override;
  void SetTypeTextRender(int type) override;

 protected:
  CGUIRichTextBox(const CGUIRichTextBox& other);
  CGUIRichTextBox& operator=(const CGUIRichTextBox& other);
  // A new, independent copy owned by the caller (the clone factory's way to copy the box): the
  // style, rectangles, flags, alignment and caret settings, no blocks.
  virtual CGUIBaseObject* Clone() const;

  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

  void Layout();
  // Where the wrap or the cut of a run that passes the line would cut it, the line being
  // `before` wide of W; -1 when it would not cut it (no index inside the run).
  int CutPoint(CTextBlockBase& text, float W, float before) const;
  void LayoutFixed();
  void LayoutAdapt();
  void RefreshLinesPos();
  void CorrectVisibleLines();
  void RefreshAlign();
  void SetAlignTop();
  void SetAlignBottom();
  void SetAlignCenter();
  float LineHeight(int line) const;
  float LineHeightMain(int line) const;
  // Block range of a line: [first, end).
  int LineBegin(int line) const;
  int LineEnd(int line) const;
  void PlaceLineTop(int line, float top);
  void PlaceLineBottom(int line, float bottom);
  void AdoptBlock(CInlineElement* block);
  void RemoveBlockAt(size_t index);
  // The layout's own breaks: one it takes out waits to be put in again at the next wrap.
  void SpareBreakAt(size_t index);
  CReturnCaretBlock* TakeBreak();
  CInlineElement* AddPieces(int position, const std::wstring& text, const CBaseTextBlockStyle& style, bool separator);
  // Cursor positions of the blocks before `index`.
  int PositionsBefore(int index) const;
  int BlockUnder(int position) const;
  bool FocusedIs(EElementType type) const;
  CTextBlockBase* FocusedEditableText() const;
  void StepOverBreaks();
  bool CreateCaretBuffer();
  HRESULT RenderCaret();

  CBaseTextBlockStyle m_defStyle;
  zelmath::Rect2<float> m_rect;
  zelmath::Rect2<float> m_layoutRect;
  zelmath::Rect2<float> m_maxRect{-512.0f, -384.0f, 512.0f, 384.0f};
  bool m_multiline = false;
  bool m_wordWrap = false;
  bool m_wordCut = false;
  bool m_adaptSize = false;
  bool m_editable = true;
  float m_boxAlpha = 1.0f;
  std::vector<int> m_lineStarts;
  std::vector<CInlineElement*> m_blocks;
  std::vector<std::unique_ptr<CReturnCaretBlock>> m_spareBreaks;
  int m_firstVisibleLine = 0;
  int m_lastVisibleLine = 0;
  uint32_t m_orientation = 0;
  std::wstring m_textCache;
  std::wstring m_linesTextCache;
  int m_maxCharsCount = 0xfffff;

  zelmath::Rect2<float> m_caretRect{0.0f, 0.0f, 1.0f, -6.0f};
  uint32_t m_caretOnColor = 0xFFFFFFFFu;
  uint32_t m_caretOffColor = 0;
  float m_blinkPeriod = 0.7f;
  SCaretVertex m_caretVertices[4] = {};
  zelcore::CVertexBuffer m_caretBuffer;
  int m_caretRenderSettings = -1;
  int m_caretDeclaration = -1;
  int m_focusedBlock = -1;
  int m_cursorPos = 0;
  int m_cursorLine = 0;
  int m_cursorCount = 0;
  bool m_caretDirty = true;
  bool m_colorDirty = false;
  float m_blinkTime = 0.0f;
  bool m_caretShown = true;
  bool m_focusedBefore = false;
  bool m_mouseInside = false;
  bool m_mouseInsideBefore = false;
  bool m_inLayout = false;
  int m_layoutSteps = 0;
};

}  // namespace zelgame
