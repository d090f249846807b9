#include "windows/UserMenuWindow.h"

namespace Interface {

CUserMenuWindow::CUserMenuWindow() {
  m_layer = 4;
  m_states = {16, 32};
}

void CUserMenuWindow::AddUserName(const std::wstring& name) {
  m_names.push_back(name);
  m_selected = static_cast<int>(m_names.size()) - 1;
}

}  // namespace Interface
