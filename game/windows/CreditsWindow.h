// Interface::CCreditsWindow, the credits window. A game window of layer 4 (takes the mouse from all
// below it), shown in the game states 16, 32, 8; a singleton loaded from its form file with the
// other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCreditsWindow : public CWSBase, public CWindowSingleton<CCreditsWindow> {
 protected:
  friend class CWindowSingleton<CCreditsWindow>;
  CCreditsWindow();
  ~CCreditsWindow() override = default;
};

}  // namespace Interface
