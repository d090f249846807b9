// Interface::CMsgWindow, the message box: a title, a text and one or two buttons. A game window of
// layer 4 (takes the mouse from all below it), shown in the game states 16, 32, 8; a singleton
// loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CMsgWindow : public CWSBase, public CWindowSingleton<CMsgWindow> {
 protected:
  friend class CWindowSingleton<CMsgWindow>;
  CMsgWindow();
  ~CMsgWindow() override = default;
};

}  // namespace Interface
