// The map panel, a game window of layer 1 shown in the game states 32, 16 and 8: for now the lives
// counter the players manager keeps up to date and the map switch.
#pragma once

#include <cstdint>

#include "core/Vec3.h"
#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CMapPanel : public CWSBase, public CWindowSingleton<CMapPanel> {
 public:
  // Shows the number in the lives label.
  void SetLivesCount(int32_t count);
  // Closes the drop-down menu.
  void ResetDropdownMenu() { m_dropdownOpen = false; }
  bool IsDropdownOpen() const { return m_dropdownOpen; }
  // The number the lives label shows (0 until set).
  int32_t GetLivesCount() const { return m_livesCount; }
  // The map switch: from the current player's island map to the world map; from a level, with
  // its music stopped, to the island's map, the level's decks emptied. The no-moves menu closes.
  static void ChangeMap();
  // The map button's look for the world map (true) or an island map; kept until the panel draws it.
  void UpdateMapButton(bool worldMap) {
    m_mapButtonWorld = worldMap;
    ++m_mapButtonUpdates;
  }
  bool IsMapButtonWorld() const { return m_mapButtonWorld; }
  int32_t GetMapButtonUpdates() const { return m_mapButtonUpdates; }
  // The drop-down menu's scale (1 until set).
  void SetDropdownScale(float scale) { m_dropdownScale = scale; }
  float GetDropdownScale() const { return m_dropdownScale; }
  // The place of the element "BtnMap"; (0, 0, 0) without it.
  zelmath::Vec3<float> GetMapButtonPosition() const;

 protected:
  friend class CWindowSingleton<CMapPanel>;
  CMapPanel();
  ~CMapPanel() override = default;

 private:
  int32_t m_livesCount = 0;
  bool m_dropdownOpen = false;
  bool m_mapButtonWorld = false;
  int32_t m_mapButtonUpdates = 0;
  float m_dropdownScale = 1.0f;
};

}  // namespace Interface
