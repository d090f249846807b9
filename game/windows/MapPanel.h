// The map panel: the lives counter the players manager keeps up to date. The panel's form and
// buttons come with the game windows.
#pragma once

#include <cstdint>

namespace Interface {

class CMapPanel {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CMapPanel* GetInstance();
  // The singleton, or null when it was not made.
  static CMapPanel* Instance();
  static void DestroyInstance();

  // Shows the number in the lives label.
  void SetLivesCount(int32_t count);
  // Closes the drop-down menu.
  void ResetDropdownMenu() { m_dropdownOpen = false; }
  bool IsDropdownOpen() const { return m_dropdownOpen; }
  // The number the lives label shows (0 until set).
  int32_t GetLivesCount() const { return m_livesCount; }

 private:
  CMapPanel() = default;
  int32_t m_livesCount = 0;
  bool m_dropdownOpen = false;
};

}  // namespace Interface
