// Interface::CStoryPanel, the panel of the story scenes. A game window of layer 1 (takes the mouse
// only when its update says so), shown in the game states 33; a singleton loaded from its form file
// with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CStoryPanel : public CWSBase, public CWindowSingleton<CStoryPanel> {
 protected:
  friend class CWindowSingleton<CStoryPanel>;
  CStoryPanel();
  ~CStoryPanel() override = default;
};

}  // namespace Interface
