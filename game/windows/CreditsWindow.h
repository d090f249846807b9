// Interface::CCreditsWindow, the credits: a pop-up of layer 4 (takes the mouse from all below it),
// shown in the game states 16, 32, 8; a singleton loaded from "Data/Interface/CreditsWindow.xml",
// whose form holds all it shows. "CRW_Close" closes it with the pop-up animation. Main thread
// only.
#pragma once

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCreditsWindow : public CAnimatedWindow, public CWindowSingleton<CCreditsWindow> {
 protected:
  friend class CWindowSingleton<CCreditsWindow>;
  CCreditsWindow();
  ~CCreditsWindow() override = default;
};

}  // namespace Interface
