// The balance list reader: the file order whatever the list's order, the two value types, and
// the lists it refuses with the line named.
#include <gtest/gtest.h>

#include <cstring>

#include "BalanceText.h"

namespace {

// Makes a complete list of 28 lines: values 2 to 18 upwards, then the eleven prices from the
// highest id down, the reverse of their order in the bytes. Each number is derived from its own id
// (value 2 is 20, value 3 is 3.5, price 101 is -101), so two swapped slots show up.
std::string FullList() {
  std::string text;
  for (int n = 2; n <= 18; ++n) {
    // These ids are the decimal slots. The others get n * 10, because a whole-number slot refuses
    // a fraction.
    const bool decimal = (n >= 3 && n <= 10) || n == 14 || n == 15 || n == 17;
    text += "value " + std::to_string(n) + " " + (decimal ? std::to_string(n) + ".5" : std::to_string(n * 10)) + "\n";
  }
  // Price 1 has to stay the last line: the refusal test cuts the text at "price 1 " and must lose
  // that one line alone.
  for (int id : {203, 202, 201, 105, 104, 103, 102, 101, 3, 2, 1}) text += "price " + std::to_string(id) + " " + std::to_string(-id) + "\n";
  return text;
}

// Puts four bytes together, lowest first. The cast to uint8_t stops a negative char from spreading
// its sign over the higher bytes.
int32_t IntAt(const std::string& bytes, size_t offset) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return static_cast<int32_t>(u);
}

float FloatAt(const std::string& bytes, size_t offset) {
  const int32_t bits = IntAt(bytes, offset);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

TEST(BalanceTextTest, WritesTheSlotsInFileOrder) {
  zelbalance::SBalanceText balance;
  std::string error;
  // The comment line and the line holding just a carriage return must be passed over.
  ASSERT_TRUE(zelbalance::ReadBalanceText("# comment\n\r\n" + FullList(), balance, error)) << error;
  const std::string bytes = zelbalance::BalanceFileBytes(balance);
  // 28 slots of 4 bytes: value n at (n - 2) * 4 for 2 to 17, the prices by rising id from 64, and
  // value 18 at 108.
  ASSERT_EQ(bytes.size(), 112u);
  EXPECT_EQ(IntAt(bytes, 0), 20);          // value 2
  EXPECT_FLOAT_EQ(FloatAt(bytes, 4), 3.5f);  // value 3
  EXPECT_EQ(IntAt(bytes, 36), 110);        // value 11
  EXPECT_FLOAT_EQ(FloatAt(bytes, 48), 14.5f);  // value 14
  EXPECT_FLOAT_EQ(FloatAt(bytes, 60), 17.5f);  // value 17
  EXPECT_EQ(IntAt(bytes, 64), -1);         // price of item 1
  EXPECT_EQ(IntAt(bytes, 76), -101);       // price of item 101
  EXPECT_EQ(IntAt(bytes, 104), -203);      // price of item 203
  EXPECT_EQ(IntAt(bytes, 108), 180);       // value 18 last
}

TEST(BalanceTextTest, RefusesIncompleteOrWrongLists) {
  const std::string full = FullList();
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {full.substr(0, full.rfind("price 1 ")), "missing 'price 1'"},
      {full + "value 2 4\n", "line 29: 'value 2' given twice"},
      {"value 19 1\n" + full, "line 1: no balance slot 'value 19'"},
      {"price 4 1\n" + full, "line 1: no balance slot 'price 4'"},
      {"value 11 7.5\n", "line 1: not a whole number: 7.5"},
      {"value 3 abc\n", "line 1: not a decimal number: abc"},
      {"value 3 1e39\n", "line 1: not a decimal number: 1e39"},
      {"value 11 4294967296\n", "line 1: not a whole number"},
      {"value 11\n", "line 1: expected"},
      {"value 11 1 2\n", "line 1: expected"},
  };
  // The one-line lists also lack nearly every slot, so these cases show that a bad line is
  // reported ahead of missing slots. 1e39 is refused because a float ends near 3.4e38, and
  // 4294967296 because it is 2^32.
  for (const auto& c : cases) {
    zelbalance::SBalanceText balance;
    std::string error;
    EXPECT_FALSE(zelbalance::ReadBalanceText(c.text, balance, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
