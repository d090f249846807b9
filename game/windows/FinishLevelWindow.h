// Interface::CFinishLevelWindow, the result window of a level. A game window of layer 4 (takes the
// mouse from all below it), shown in the game states 8; a singleton loaded from its form file with
// the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CFinishLevelWindow : public CWSBase, public CWindowSingleton<CFinishLevelWindow> {
 protected:
  friend class CWindowSingleton<CFinishLevelWindow>;
  CFinishLevelWindow();
  ~CFinishLevelWindow() override = default;
};

}  // namespace Interface
