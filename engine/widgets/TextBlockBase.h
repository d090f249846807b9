// zelgame::CTextBlockBase: a styled run of text in a rich text box. It measures itself with its
// style's default font, cuts itself at a width or an index (the rest as a new block, or the tail
// replaced by "..."), merges with a neighbour of the same style, takes typed characters and
// deletions, reacts to the mouse when selectable and draws its text into its rectangle.
#pragma once

#include <memory>
#include <string>

#include "font/BaseFontManager.h"

#include "widgets/BaseTextBlockStyle.h"
#include "widgets/InitInfoText.h"
#include "widgets/InlineElement.h"

namespace zelgame {

class CTextBlockBase : public CInlineElement {
 public:
  explicit CTextBlockBase(CGUIBaseObject* parent = nullptr);
  // Copies both; editable and not selectable.
  CTextBlockBase(const std::wstring& text, const CBaseTextBlockStyle& style);
  CTextBlockBase(const CTextBlockBase& other);
  CTextBlockBase& operator=(const CTextBlockBase&) = delete;
  ~CTextBlockBase() override;

  const wchar_t* GetText() const override { return m_text.c_str(); }
  const std::wstring& GetTextStr() const override { return m_text; }
  int GetTextLength() const override { return int(m_text.size()); }
  float GetDepth() override;
  int GetMaxCursorPos() const override { return int(m_text.size()); }
  Vec3 GetCursorCoords(int index) override;
  float GetHeightMain() override;
  zelmath::Rect2<float> Measure(float depth) override;

  virtual void InsertChar(wchar_t ch, int index);
  using CInlineElement::DeleteCharCallback;
  // Forwards deletes the character at the index, backwards the one before it.
  virtual void DeleteCharCallback(int index, int backwards);
  virtual bool SameStyle(const CTextBlockBase& other) const;
  // Appends the other's text when the styles match.
  virtual bool Concat(const CTextBlockBase& other);
  // Cuts where the text passes `width` (after the last blank that fits); the rest, or none.
  virtual CTextBlockBase* Cut(float width, bool ellipsis);
  // 0 <= index < length only. Without ellipsis the characters from the index on become a new
  // block (returned); with it they are dropped and the tail is replaced by "..." (none
  // returned).
  virtual CTextBlockBase* CutAt(int index, bool ellipsis);

  // Where Cut would cut (the text length when it all fits); -1 without a font.
  int CutIndex(float width);
  void SetText(const std::wstring& text) {
    m_text = text;
    m_tails.reset();
  }
  // For a run the box is about to cut at its line's end: with the line's width `before` it
  // passes `limit`. Gives the height Measure and the depth GetDepth would give, and keeps the
  // running depth as Measure does, without measuring the whole run: its tails are measured once
  // and shared with the rests cut from it. False (nothing changed) when the run fits, or when it
  // cannot be measured so; the box then measures it in full.
  bool MeasurePastLine(float depth, float before, float limit, float& height, float& runDepth);
  CBaseTextBlockStyle& GetStyle() { return m_style; }
  const CBaseTextBlockStyle& GetStyle() const { return m_style; }
  SInitInfoText& GetLayout() { return m_layout; }

  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Render() override;

 protected:
  // A new block of this kind holding `text` (the cut's rest).
  virtual CTextBlockBase* MakeRest(std::wstring text) const;
  float TextWidth(int count);

  CBaseTextBlockStyle m_style;
  SInitInfoText m_layout;
  std::wstring m_text;
  // The measures of the run this text was cut from (or merged back into), and where this text
  // starts in it: the text is always the run's characters from there on, or none is kept. Every
  // change of the text drops them, except a cut and a merge of neighbouring pieces of the run.
  std::shared_ptr<const zelcore::CBaseFontManager::STextTails> m_tails;
  size_t m_tailsAt = 0;

 private:
  // The text runs to the end of the kept run.
  bool TailsHold() const { return m_tails && m_tailsAt + m_text.size() == m_tails->text.size(); }
  // The kept run's measures, for the text drawn in `mode`; else null.
  const zelcore::CBaseFontManager::STextTails* Kept(int mode) const {
    return m_tails && m_tails->mode == mode && m_tailsAt + m_text.size() <= m_tails->text.size() ? m_tails.get()
                                                                                                 : nullptr;
  }
  // Width and height of the first `count` characters as GetTextLength gives them; with `gap`
  // also the line spacing of the first character (GetIntervalY).
  void Length(int mode, size_t count, float& width, float& height, float* gap = nullptr);
};

}  // namespace zelgame
