// Interface::CFoundItemWindow, the window announcing a found craft part and its bonus items. A game
// window of layer 4 (takes the mouse from all below it), shown in the game states 16, 32; a
// singleton loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CFoundItemWindow : public CWSBase, public CWindowSingleton<CFoundItemWindow> {
 protected:
  friend class CWindowSingleton<CFoundItemWindow>;
  CFoundItemWindow();
  ~CFoundItemWindow() override = default;
};

}  // namespace Interface
