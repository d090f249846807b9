// The game's tunable numbers and shop prices: built-in defaults, replaced at game start by the
// raw balance file "Data\Info\Info.dat" (28 little-endian 32-bit values, no header).
#pragma once

#include <cstdint>
#include <map>

class CBalanceManager {
 public:
  // The singleton, made with the defaults on the first call; null when allocation fails.
  static CBalanceManager* GetInstance();
  static void DestroyInstance();

  // Reads the balance file through the file system's search (folders, overlays, packs).
  // False when it cannot be opened (logged, defaults kept) or ends before the last value (the
  // values read so far are kept, the rest keep their defaults; a value is taken only when all
  // four of its bytes were read). Bytes after the last value are ignored.
  bool Load();

  // The price stored for the item, -1 when there is none.
  int32_t GetItemPrice(int32_t itemId) const;

  // Item id -> shop price: exactly the ids 1, 2, 3, 101 to 105 and 201 to 203.
  std::map<int32_t, int32_t> prices;
  // Balance values 2 to 18 in file order (the prices lie between 17 and 18 in the file).
  int32_t value2 = 2;
  float value3 = 0.05f;
  float value4 = 0.15f;
  float value5 = 0.85f;
  float value6 = 0.15f;
  float value7 = 0.01f;
  float value8 = 0.7f;
  float value9 = 0.05f;
  float value10 = 0.25f;
  // Points for one card played.
  int32_t value11 = 70;
  int32_t value12 = 15;
  // Points for every stock card left at a win.
  int32_t value13 = 300;
  // Point multiplier at a full combo scale.
  float value14 = 2.5f;
  float value15 = 0.05f;
  // Cards in a row that fill the combo scale.
  int32_t value16 = 6;
  float value17 = 3.0f;
  // Money a new player record starts with.
  int32_t value18 = 0;

 private:
  CBalanceManager();
};
