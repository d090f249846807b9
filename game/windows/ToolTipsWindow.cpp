#include "windows/ToolTipsWindow.h"

namespace Interface {

CToolTipsWindow::CToolTipsWindow() {
  m_layer = 1;
  m_states = {8, 32};
}

void CToolTipsWindow::ShowAt(const Vec3& point, const std::wstring& key, const std::wstring& group) {
  m_group = group;
  m_key = key;
  m_shownAt = point;
  m_shown = true;
  ++m_showCount;
}

void CToolTipsWindow::Hide() {
  CAnimatedWindow::Hide();
  m_shown = false;
}

}  // namespace Interface
