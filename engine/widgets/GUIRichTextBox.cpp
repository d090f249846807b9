#include "widgets/GUIRichTextBox.h"

#include "core/DebugLog.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIRichTextBox";
}

CGUIRichTextBox::CGUIRichTextBox(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIRichTextBox::CGUIRichTextBox(const CGUIRichTextBox& other) : CGUIBaseObject(nullptr) { *this = other; }

CGUIRichTextBox& CGUIRichTextBox::operator=(const CGUIRichTextBox& other) {
  if (this == &other) return *this;
  CGUIBaseObject::operator=(other);
  m_defStyle = other.m_defStyle;
  m_rect = other.m_rect;
  m_layoutRect = other.m_layoutRect;
  m_maxRect = other.m_maxRect;
  return *this;
}

CGUIRichTextBox::~CGUIRichTextBox() { ReleaseCBaseTextBlockStyle(m_defStyle); }

CGUIBaseObject* CGUIRichTextBox::Clone() const { return new CGUIRichTextBox(*this); }

void CGUIRichTextBox::SetRect(const zelmath::Rect2<float>& rect) {
  m_rect = rect;
  m_rect.UpdateSize();
}

void CGUIRichTextBox::SetMaxRect(const zelmath::Rect2<float>& rect) {
  m_maxRect = rect;
  m_maxRect.UpdateSize();
  if (m_rect.width > m_maxRect.width) m_rect.right = m_rect.left + m_maxRect.width;
  if (m_rect.height > m_maxRect.height) m_rect.bottom = m_rect.top - m_maxRect.height;
  m_rect.UpdateSize();
}

HRESULT CGUIRichTextBox::LoadProperty(TiXmlElement*, int, uint32_t) {
  return ZEL_FAIL(E_FAIL, "", kSource, L"Rich text box: loading its description is not supported.");
}

}  // namespace zelgame
