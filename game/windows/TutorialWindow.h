// Interface::CTutorialWindow, the help pages window. A game window of layer 4 (takes the mouse from
// all below it), shown in the game states 16, 32, 8; a singleton loaded from its form file with the
// other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CTutorialWindow : public CWSBase, public CWindowSingleton<CTutorialWindow> {
 protected:
  friend class CWindowSingleton<CTutorialWindow>;
  CTutorialWindow();
  ~CTutorialWindow() override = default;
};

}  // namespace Interface
