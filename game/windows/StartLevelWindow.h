// Interface::CStartLevelWindow, the level start window the island map opens on a level point. A
// game window of layer 4 (takes the mouse from all below it), shown in the game states 32, 16; a
// singleton loaded from its form file with the other windows.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CStartLevelWindow : public CWSBase, public CWindowSingleton<CStartLevelWindow> {
 public:
  // The island whose level is offered; set by the opener before the window is pushed.
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }

 protected:
  friend class CWindowSingleton<CStartLevelWindow>;
  CStartLevelWindow();
  ~CStartLevelWindow() override = default;

 private:
  int32_t m_islandId = 0;
};

}  // namespace Interface
