// Interface::CNewPlayerWindow, the window that asks for the name of a new player. A game window of
// layer 4 (takes the mouse from all below it), shown in the game states 16, 32; a singleton loaded
// from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CNewPlayerWindow : public CWSBase, public CWindowSingleton<CNewPlayerWindow> {
 protected:
  friend class CWindowSingleton<CNewPlayerWindow>;
  CNewPlayerWindow();
  ~CNewPlayerWindow() override = default;
};

}  // namespace Interface
