// The crafting window, a game window of layer 4 shown in the game states 16 and 32: the players
// manager asks it to follow the player's highest island. The crafted objects come later.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCraftWindow : public CWSBase, public CWindowSingleton<CCraftWindow> {
 public:
  // Loads the crafted object of the player's highest island and applies the crafting counters.
  void SyncWithPlayer();

 protected:
  friend class CWindowSingleton<CCraftWindow>;
  CCraftWindow();
  ~CCraftWindow() override = default;

 private:
};

}  // namespace Interface
