/*
 * Parses the balance list into 32-bit slots and writes them out as bytes. SlotOf maps each
 * statement to its place in the file, and ReadBalanceText stores the parsed number there as a bit
 * pattern, so BalanceFileBytes needs to know nothing of types. Only a successful read guarantees
 * that every slot was given.
 */
#include "BalanceText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace zelbalance {

namespace {

// In the file order of the prices: index i belongs to slot 16 + i, so price 101 at index 3 is slot
// 19.
const int32_t kItemIds[] = {1, 2, 3, 101, 102, 103, 104, 105, 201, 202, 203};

bool IsFloatValue(int number) { return (number >= 3 && number <= 10) || number == 14 || number == 15 || number == 17; }

// The slot of "value N" or "price ID", -1 when there is none.
int SlotOf(const std::string& kind, long number) {
  if (kind == "value") {
    if (number >= 2 && number <= 17) return static_cast<int>(number) - 2;
    if (number == 18) return kSlotCount - 1;
    return -1;
  }
  if (kind == "price") {
    for (int i = 0; i < 11; ++i) {
      if (kItemIds[i] == number) return 16 + i;
    }
  }
  return -1;
}

bool ParseWhole(const std::string& word, long& value) {
  // An empty word would otherwise pass as 0, since strtol would leave end at the terminator.
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  // errno catches overflow of long, *end catches trailing characters, and the range check catches
  // numbers that fit only a 64-bit long.
  return errno == 0 && *end == 0 && value >= INT32_MIN && value <= INT32_MAX;
}

bool ParseDecimal(const std::string& word, float& value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(word.c_str(), &end);
  // strtod accepts inf and nan, which isfinite refuses. The limit lies below the largest float,
  // about 3.4e38, so the cast stays finite.
  if (errno != 0 || *end != 0 || !std::isfinite(read) || std::fabs(read) > 3.0e38) return false;
  value = static_cast<float>(read);
  return true;
}

}  // namespace

bool ReadBalanceText(const std::string& text, SBalanceText& balance, std::string& error) {
  bool given[kSlotCount] = {};
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind, numberWord, valueWord, extra;
    if (!(words >> kind) || kind[0] == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (!(words >> numberWord >> valueWord) || (words >> extra)) {
      error = where + "expected 'value N X' or 'price ID X'";
      return false;
    }
    long number = 0;
    const int slot = ParseWhole(numberWord, number) ? SlotOf(kind, number) : -1;
    if (slot < 0) {
      error = where + "no balance slot '" + kind + " " + numberWord + "'";
      return false;
    }
    if (given[slot]) {
      error = where + "'" + kind + " " + numberWord + "' given twice";
      return false;
    }
    // The kind is tested too because IsFloatValue sees only the number: value 3 is a float but
    // price 3 is whole. A value of 1.5 is stored as 3FC00000.
    if (kind == "value" && IsFloatValue(static_cast<int>(number))) {
      float value = 0.0f;
      if (!ParseDecimal(valueWord, value)) {
        error = where + "not a decimal number: " + valueWord;
        return false;
      }
      std::memcpy(&balance.slots[slot], &value, sizeof value);
    } else {
      long value = 0;
      if (!ParseWhole(valueWord, value)) {
        error = where + "not a whole number: " + valueWord;
        return false;
      }
      balance.slots[slot] = static_cast<uint32_t>(static_cast<int32_t>(value));
    }
    given[slot] = true;
  }
  // Reports the first gap in file order by undoing SlotOf's mapping: slot 0 is value 2, slot 19 is
  // price 101.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!given[slot]) {
      if (slot < 16) error = "missing 'value " + std::to_string(slot + 2) + "'";
      else if (slot < 27) error = "missing 'price " + std::to_string(kItemIds[slot - 16]) + "'";
      else error = "missing 'value 18'";
      return false;
    }
  }
  return true;
}

std::string BalanceFileBytes(const SBalanceText& balance) {
  std::string bytes;
  bytes.reserve(kFileSize);
  for (uint32_t slot : balance.slots) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((slot >> (8 * i)) & 0xFF));
  }
  return bytes;
}

}  // namespace zelbalance
