// Interface::CTutorial, the tutorial overlay. A game window of layer 256, shown in the game states
// 8, 16, 32; a singleton loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CTutorial : public CWSBase, public CWindowSingleton<CTutorial> {
 protected:
  friend class CWindowSingleton<CTutorial>;
  CTutorial();
  ~CTutorial() override = default;
};

}  // namespace Interface
