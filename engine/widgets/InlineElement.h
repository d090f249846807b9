// zelgame::CInlineElement: one block of a rich text box, a small GUI element of its own with a
// rectangle in the box's 2D space (top above bottom), a kind, flags and four callbacks set by
// the owner. The text-bearing kinds derive from CTextBlockBase.
#pragma once

#include <string>

#include "core/Rect2.h"
#include "core/Vec3.h"
#include "gui/GUIBaseObject.h"

namespace zelgame {

class CGUIRichTextBox;
class CInlineElement;

enum EElementType { ET_INLINE = 1, ET_TEXT_BLOCK = 2, ET_NEW_LINE = 3, ET_RETURN_CARET = 4, ET_SPLITTER = 5 };

// A block callback: the block and the owner's pointer.
typedef void (*InlineCallback)(CInlineElement* element, void* user);

class CInlineElement : public CGUIBaseObject {
 public:
  explicit CInlineElement(CGUIBaseObject* parent = nullptr);
  ~CInlineElement() override = default;

  virtual EElementType GetElementType() const { return m_elementType; }
  virtual CGUIRichTextBox* GetHolder() const { return m_holder; }
  virtual void SetHolder(CGUIRichTextBox* holder) { m_holder = holder; }
  virtual const wchar_t* GetText() const { return L""; }
  virtual const std::wstring& GetTextStr() const;
  virtual int GetTextLength() const { return 0; }
  virtual float GetDepth() { return 0.0f; }
  virtual bool GetSelectable() const { return m_selectable; }
  virtual bool GetEditable() const { return m_editable; }
  virtual void SetSelectable(bool selectable) { m_selectable = selectable; }
  virtual void SetEditable(bool editable) { m_editable = editable; }
  virtual int GetMaxCursorPos() const { return 1; }
  virtual Vec3 GetCursorCoords(int index);
  using CGUIBaseObject::GetRect;
  virtual const zelmath::Rect2<float>& GetRect() const { return m_rect; }
  virtual float GetWidth() const { return m_rect.width; }
  virtual float GetHeight() const { return m_rect.height; }
  virtual float GetHeightMain() { return m_rect.height; }
  // Keeps the top, moves the bottom.
  virtual void SetHeight(float height);
  virtual float GetLeft() const { return m_rect.left; }
  virtual float GetTop() const { return m_rect.top; }
  virtual float GetRight() const { return m_rect.right; }
  virtual float GetBottom() const { return m_rect.bottom; }
  // The edge setters keep the size: the opposite edge follows.
  virtual void SetLeft(float x);
  virtual void SetTop(float y);
  // The top at y minus the main text height, so the text's main height hangs from y.
  virtual void SetTopMain(float y);
  virtual void SetRight(float x);
  virtual void SetBottom(float y);
  // Zero size at the block's place; the depth is kept in the rectangle's last value.
  virtual zelmath::Rect2<float> Measure(float depth);
  virtual void MoveTo(float x, float y);
  virtual void Move(float dx, float dy);
  virtual void SetOnClick(InlineCallback callback) { m_onClick = callback; }
  virtual void SetOnRightClick(InlineCallback callback) { m_onRightClick = callback; }
  virtual void SetOnSelect(InlineCallback callback) { m_onSelect = callback; }
  virtual void SetOnDeleteChar(InlineCallback callback) { m_onDeleteChar = callback; }

  // The stored callbacks, each when set.
  void ClickCallback(CInlineElement* element, void* user);
  void RightClickCallback(CInlineElement* element, void* user);
  void SelectCallback(CInlineElement* element, void* user);
  void DeleteCharCallback(CInlineElement* element, void* user);

  bool GetHovered() const { return m_hovered; }
  InlineCallback GetOnClick() const { return m_onClick; }
  InlineCallback GetOnSelect() const { return m_onSelect; }
  InlineCallback GetOnDeleteChar() const { return m_onDeleteChar; }

 protected:
  // The kinds' own copies: the flags, callbacks, rectangle and holder.
  CInlineElement(const CInlineElement& other);
  CInlineElement& operator=(const CInlineElement&) = delete;

  CGUIRichTextBox* m_holder = nullptr;
  EElementType m_elementType = ET_INLINE;
  zelmath::Rect2<float> m_rect;
  InlineCallback m_onClick = nullptr;
  InlineCallback m_onRightClick = nullptr;
  InlineCallback m_onSelect = nullptr;
  InlineCallback m_onDeleteChar = nullptr;
  bool m_editable = false;
  bool m_selectable = false;
  bool m_hovered = false;
};

}  // namespace zelgame
