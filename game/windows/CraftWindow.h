// The crafting window: the players manager asks it to follow the player's highest island.
// Its form and the crafted objects come with the game windows; until then there is nothing to
// reload.
#pragma once

namespace Interface {

class CCraftWindow {
 public:
  // The singleton, made on the first call; null when allocation fails.
  static CCraftWindow* GetInstance();
  // The singleton, or null when it was not made.
  static CCraftWindow* Instance();
  static void DestroyInstance();

  // Loads the crafted object of the player's highest island and applies the crafting counters.
  void SyncWithPlayer();

 private:
  CCraftWindow() = default;
};

}  // namespace Interface
