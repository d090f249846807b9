// Interface::CToolTipsWindow, the tool tips window. A game window of layer 1 (takes the mouse only
// when its update says so), shown in the game states 8, 32; a singleton loaded from its form file
// with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CToolTipsWindow : public CWSBase, public CWindowSingleton<CToolTipsWindow> {
 protected:
  friend class CWindowSingleton<CToolTipsWindow>;
  CToolTipsWindow();
  ~CToolTipsWindow() override = default;
};

}  // namespace Interface
