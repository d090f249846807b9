// The profiles window: the list of player names the players manager fills. Its form, slots
// and buttons come with the game windows.
#pragma once

#include <string>
#include <vector>

namespace Interface {

class CUserMenuWindow {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CUserMenuWindow* GetInstance();
  // The singleton, or null when it was not made.
  static CUserMenuWindow* Instance();
  static void DestroyInstance();

  // Appends the name to the list and selects it.
  void AddUserName(const std::wstring& name);
  const std::vector<std::wstring>& GetUserNames() const { return m_names; }
  // Index of the selected name, -1 when the list is empty.
  int GetSelected() const { return m_selected; }

 private:
  CUserMenuWindow() = default;
  std::vector<std::wstring> m_names;
  int m_selected = -1;
};

}  // namespace Interface
