// Interface::COptionsMenu, the options window: volumes, cursor, language and display. A game window
// of layer 4 (takes the mouse from all below it), shown in the game states 32, 16, 8; a singleton
// loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class COptionsMenu : public CWSBase, public CWindowSingleton<COptionsMenu> {
 protected:
  friend class CWindowSingleton<COptionsMenu>;
  COptionsMenu();
  ~COptionsMenu() override = default;
};

}  // namespace Interface
