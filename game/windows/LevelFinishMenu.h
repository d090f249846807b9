// Interface::CLevelFinishMenu, the no-moves menu of a stuck level. A game window of layer 1 (takes
// the mouse only when its update says so), shown in the game states 8; a singleton loaded from its
// form file with the other windows. So far it keeps the island it was opened for.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CLevelFinishMenu : public CWSBase, public CWindowSingleton<CLevelFinishMenu> {
 public:
  // The island whose level is stuck (-1 until set).
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }

 protected:
  friend class CWindowSingleton<CLevelFinishMenu>;
  CLevelFinishMenu();
  ~CLevelFinishMenu() override = default;

 private:
  int32_t m_islandId = -1;
};

}  // namespace Interface
