// Interface::CLevelFinishMenu, the no-moves menu of a stuck level. A game window of layer 1 (takes
// the mouse only when its update says so), shown in the game states 8; a singleton loaded from its
// form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CLevelFinishMenu : public CWSBase, public CWindowSingleton<CLevelFinishMenu> {
 protected:
  friend class CWindowSingleton<CLevelFinishMenu>;
  CLevelFinishMenu();
  ~CLevelFinishMenu() override = default;
};

}  // namespace Interface
