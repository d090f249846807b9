// The game's tunable numbers and shop prices, with their built-in defaults. Loading the
// balance file comes with the rest of the game data.
#pragma once

#include <cstdint>
#include <map>

class CBalanceManager {
 public:
  // The singleton, made with the defaults on the first call; null when allocation fails.
  static CBalanceManager* GetInstance();
  static void DestroyInstance();

  // The price stored for the item, -1 when there is none.
  int32_t GetItemPrice(int32_t itemId) const;

  std::map<int32_t, int32_t> prices;
  // Money a new player record starts with.
  int32_t value18 = 0;

 private:
  CBalanceManager();
};
