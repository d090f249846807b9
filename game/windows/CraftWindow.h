// The crafting window, a game window of layer 4 shown in the game states 16 and 32: the players
// manager asks it to follow the player's highest island. The crafted objects come later.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "scene/BaseGeometryObject.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCraftWindow : public CWSBase, public CWindowSingleton<CCraftWindow> {
 public:
  // Loads the crafted object of the player's highest island and applies the crafting counters.
  void SyncWithPlayer();
  // The first broken model of the craft step; none until the crafted object is loaded.
  zelgame::CBaseGeometryObject* GetStepObject(int32_t) const { return nullptr; }

 protected:
  friend class CWindowSingleton<CCraftWindow>;
  CCraftWindow();
  ~CCraftWindow() override = default;

 private:
};

}  // namespace Interface
