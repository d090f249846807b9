#include "windows/UserMenuWindow.h"

#include <new>

namespace Interface {
namespace {

CUserMenuWindow* gUserMenu = nullptr;

}  // namespace

CUserMenuWindow* CUserMenuWindow::GetInstance() {
  if (!gUserMenu) gUserMenu = new (std::nothrow) CUserMenuWindow();
  return gUserMenu;
}

CUserMenuWindow* CUserMenuWindow::Instance() { return gUserMenu; }

void CUserMenuWindow::DestroyInstance() {
  delete gUserMenu;
  gUserMenu = nullptr;
}

void CUserMenuWindow::AddUserName(const std::wstring& name) {
  m_names.push_back(name);
  m_selected = static_cast<int>(m_names.size()) - 1;
}

}  // namespace Interface
