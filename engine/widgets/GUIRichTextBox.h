// zelgame::CGUIRichTextBox: a control showing text made of styled blocks, laid out in lines
// inside its rectangle. So far it keeps its default style and its rectangles; content, layout
// and reading its description from XML are not there yet (Load fails with a log line).
#pragma once

#include "core/Rect2.h"
#include "gui/GUIBaseObject.h"
#include "widgets/BaseTextBlockStyle.h"

namespace zelgame {

class ZELFactory;

class CGUIRichTextBox : public CGUIBaseObject {
  friend class ZELFactory;

 public:
  explicit CGUIRichTextBox(CGUIBaseObject* parent = nullptr);
  ~CGUIRichTextBox() override;

  const zelmath::Rect2<float>& GetRect() const { return m_rect; }
  void SetRect(const zelmath::Rect2<float>& rect);
  const zelmath::Rect2<float>& GetMaxRect() const { return m_maxRect; }
  // Shrinks the box rectangle's size to the new maximum when larger.
  void SetMaxRect(const zelmath::Rect2<float>& rect);
  const CBaseTextBlockStyle& GetDefStyle() const { return m_defStyle; }
  void SetDefStyle(const CBaseTextBlockStyle& style) { m_defStyle = style; }

 protected:
  CGUIRichTextBox(const CGUIRichTextBox& other);
  CGUIRichTextBox& operator=(const CGUIRichTextBox& other);
  // A new, independent copy owned by the caller (the clone factory's way to copy the box).
  virtual CGUIBaseObject* Clone() const;

  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

  CBaseTextBlockStyle m_defStyle;
  zelmath::Rect2<float> m_rect;
  zelmath::Rect2<float> m_layoutRect;
  zelmath::Rect2<float> m_maxRect{-512.0f, -384.0f, 512.0f, 384.0f};
};

}  // namespace zelgame
