// zelgame::CGUIScrollingLabel: a label for texts that may be taller than it. A text taller than
// the label's trigger rectangle is scrolled by dragging it up and down with the left button; it
// springs back when dragged past either end, and a slider shows how far it is scrolled (the
// slider only shows: it takes no input). A text that fits is drawn by an optional wide label,
// made from the same description with a rectangle of its own. Slider and wide label are owned
// here and are not children.
#pragma once

#include "gui/GUILabel.h"

namespace zelgame {

class CGUISlayder;

class CGUIScrollingLabel : public CGUILabel {
 public:
  explicit CGUIScrollingLabel(CGUIBaseObject* parent = nullptr);
  CGUIScrollingLabel(const CGUIScrollingLabel&) = delete;
  CGUIScrollingLabel& operator=(const CGUIScrollingLabel&) = delete;
  ~CGUIScrollingLabel() override;

  float GetPercentScroll() const { return m_percent; }
  // Only for a text taller than the view: p limited to 0 to 1 scrolls that far; the slider
  // follows at the next update that moves the text.
  void SetPercentScroll(float p);
  bool IsScrollableLabel() const { return m_textHeight > m_viewHeight; }
  // The next updates glide the text back to its top.
  void ToTopText();

  using CGUILabel::Load;
  int Load(uint32_t flags) override;
  // The label part only: slider and wide label are made by the form's load.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
               const wchar_t* defaultKeyText, uint32_t flags) override;
  // Reads the file's first "ScrollingLabel" element; E_FAIL when the file cannot be read.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // Slider and wide label are released, not deleted.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  void SetWorldMatrix3D(const Mat4& world) override;
  using CGUILabel::SetText;
  void SetText(const wchar_t* text) override;

 protected:
  // The largest useful scroll offset; the spring limit is one more.
  float ScrollRange() const { return (m_textHeight - m_viewHeight) + m_firstLineHeight + m_firstLineInterval; }
  // Text, view and first-line heights from the font and the trigger.
  void Measure();
  void DeleteParts();

  float m_textHeight = 0.0f;
  float m_viewHeight = 0.0f;
  float m_firstLineHeight = 0.0f;
  float m_firstLineInterval = 0.0f;
  float m_dragStart = 0.0f;
  uint8_t m_dragging = 0;
  uint8_t m_moved = 0;
  float m_scroll = 0.0f;
  float m_scrollBase = 0.0f;
  float m_animation = 0.0f;
  float m_percent = 0.0f;
  uint8_t m_toTop = 0;
  CGUISlayder* m_slider = nullptr;
  CGUILabel* m_wideLabel = nullptr;
};

}  // namespace zelgame
