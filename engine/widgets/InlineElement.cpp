/*
 * Gives a rich text block its default behaviour: no text, an empty measured size, and a rectangle
 * that the owner places by its edges. The edge setters and Move shift opposite edges together and
 * leave the stored width and height alone, while SetHeight and Measure change the size and so call
 * UpdateSize.
 */
#include "widgets/InlineElement.h"

namespace zelgame {

CInlineElement::CInlineElement(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

// The hover state is not copied, so a copy starts unhovered.
CInlineElement::CInlineElement(const CInlineElement& other)
    : CGUIBaseObject(other),
      m_holder(other.m_holder),
      m_elementType(other.m_elementType),
      m_rect(other.m_rect),
      m_onClick(other.m_onClick),
      m_onRightClick(other.m_onRightClick),
      m_onSelect(other.m_onSelect),
      m_onDeleteChar(other.m_onDeleteChar),
      m_editable(other.m_editable),
      m_selectable(other.m_selectable) {}

const std::wstring& CInlineElement::GetTextStr() const {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::wstring empty;
  return empty;
}

CInlineElement::Vec3 CInlineElement::GetCursorCoords(int) { return Vec3(m_rect.left, 0.0f, m_rect.top); }

void CInlineElement::SetHeight(float height) {
  m_rect.bottom = m_rect.top - height;
  m_rect.UpdateSize();
}

void CInlineElement::SetLeft(float x) {
  // The right edge moves first, while the old left is still known: left 10, right 30 and x 15 give
  // right 35. The other edge setters keep the same order.
  m_rect.right += x - m_rect.left;
  m_rect.left = x;
}

void CInlineElement::SetTop(float y) {
  m_rect.bottom += y - m_rect.top;
  m_rect.top = y;
}

void CInlineElement::SetTopMain(float y) { SetTop(y - GetHeightMain()); }

void CInlineElement::SetRight(float x) {
  m_rect.left += x - m_rect.right;
  m_rect.right = x;
}

void CInlineElement::SetBottom(float y) {
  m_rect.top += y - m_rect.bottom;
  m_rect.bottom = y;
}

zelmath::Rect2<float> CInlineElement::Measure(float depth) {
  m_rect.right = m_rect.left;
  m_rect.bottom = m_rect.top;
  m_rect.UpdateSize();
  m_rect.extra = depth;
  return m_rect;
}

void CInlineElement::MoveTo(float x, float y) {
  SetLeft(x);
  SetTop(y);
}

void CInlineElement::Move(float dx, float dy) {
  m_rect.left += dx;
  m_rect.right += dx;
  m_rect.top += dy;
  m_rect.bottom += dy;
}

void CInlineElement::ClickCallback(CInlineElement* element, void* user) {
  if (m_onClick) m_onClick(element, user);
}
void CInlineElement::RightClickCallback(CInlineElement* element, void* user) {
  if (m_onRightClick) m_onRightClick(element, user);
}
void CInlineElement::SelectCallback(CInlineElement* element, void* user) {
  if (m_onSelect) m_onSelect(element, user);
}
void CInlineElement::DeleteCharCallback(CInlineElement* element, void* user) {
  if (m_onDeleteChar) m_onDeleteChar(element, user);
}

}  // namespace zelgame
