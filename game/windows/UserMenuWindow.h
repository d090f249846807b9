// The profiles window, a game window of layer 4 shown in the game states 16 and 32: for now the
// list of player names the players manager fills.
#pragma once

#include <string>
#include <vector>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CUserMenuWindow : public CWSBase, public CWindowSingleton<CUserMenuWindow> {
 public:
  // Appends the name to the list and selects it.
  void AddUserName(const std::wstring& name);
  const std::vector<std::wstring>& GetUserNames() const { return m_names; }
  // Index of the selected name, -1 when the list is empty.
  int GetSelected() const { return m_selected; }

 protected:
  friend class CWindowSingleton<CUserMenuWindow>;
  CUserMenuWindow();
  ~CUserMenuWindow() override = default;

 private:
  std::vector<std::wstring> m_names;
  int m_selected = -1;
};

}  // namespace Interface
