// Reads the readable list of the balance data and writes the balance file the game reads
// (Data/Info/Info.dat): 28 little-endian 32-bit values, no header, 112 bytes. One statement a
// line; blank lines and lines starting with '#' are skipped:
//
//   value N X      balance value N (2 to 18); values 3 to 10, 14, 15 and 17 are decimal
//                  numbers stored as 32-bit floats, the others whole numbers
//   price ID X     the shop price of item ID (1, 2, 3, 101 to 105, 201 to 203), a whole number
//
// Every one of the 28 must be given exactly once; the file order is fixed (values 2 to 17, the
// eleven prices, value 18) whatever the order of the list.
#pragma once

#include <cstdint>
#include <string>

namespace zelbalance {

const int kSlotCount = 28;
const size_t kFileSize = 112;

// The slots in file order, as their bit patterns.
struct SBalanceText {
  uint32_t slots[kSlotCount] = {};
};

// False with a message naming the line when the text is not a complete balance list.
bool ReadBalanceText(const std::string& text, SBalanceText& balance, std::string& error);
// The 112 bytes of the balance file.
std::string BalanceFileBytes(const SBalanceText& balance);

}  // namespace zelbalance
