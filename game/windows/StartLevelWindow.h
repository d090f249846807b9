// Interface::CStartLevelWindow, the level start window the island map opens on a level point. A
// game window of layer 4 (takes the mouse from all below it), shown in the game states 32, 16; a
// singleton loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CStartLevelWindow : public CWSBase, public CWindowSingleton<CStartLevelWindow> {
 protected:
  friend class CWindowSingleton<CStartLevelWindow>;
  CStartLevelWindow();
  ~CStartLevelWindow() override = default;
};

}  // namespace Interface
