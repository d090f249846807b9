// zellevel's reading of a level description: what it refuses, naming the line, and the deck
// file it writes.
#include <gtest/gtest.h>

#include "LevelText.h"

TEST(LevelTextTest, RefusesWhatIsNotALevelNamingTheLine) {
  struct { const char* text; const char* error; } cases[] = {
      {"place A 1 2\ndeck 1 2: H14\n", "line 2: bad card H14"},
      {"deck 1 2: X3\n", "line 1: bad card X3"},
      {"deck 1 2: J5\n", "line 1: bad card J5"},
      {"deck 1 2: H3/Q1\n", "line 1: bad second side H3/Q1"},
      {"deck 1 2 H3\n", "line 1: deck ID WIN: CARDS"},
      {"# fine\nplace A 1\n", "line 2: place NAME X Z [Y]"},
      {"place A 1 2 deep\n", "line 1: place NAME X Z [Y]"},
      {"tableau\n", "line 1: unknown statement tableau"},
      {"place Card_with_a_name_much_longer_than_forty_nine_bytes_in_all 1 2\n", "line 1: a model name holds at most 49 bytes"},
  };
  for (const auto& c : cases) {
    zellevel::SLevelText level;
    std::string error;
    EXPECT_FALSE(zellevel::ReadLevelText(c.text, level, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LevelTextTest, WritesTheDeckFileFieldByField) {
  zellevel::SLevelText level;
  std::string error;
  ASSERT_TRUE(zellevel::ReadLevelText("place Card_01 -50 260\ndeck 7 30: H1 S13/D2 J\n", level, error)) << error;
  const std::string bytes = zellevel::DeckFileBytes(level);
  // 4 bytes, then 12 for the deck's id, win number and card count, then 16 for each of three
  // cards: 64 bytes, or the sixteen numbers below.
  ASSERT_EQ(bytes.size(), 4u + 12u + 3u * 16u);
  auto field = [&](size_t i) {
    int32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(bytes[i * 4 + b]);
    return v;
  };
  // After 7, 30 and 3 come four numbers a card, a suit and rank for each side: H1 is 1 1 0 0,
  // S13/D2 is 4 13 2 2 and J is 5 0 0 0.
  const std::vector<int32_t> expected = {0, 7, 30, 3, 1, 1, 0, 0, 4, 13, 2, 2, 5, 0, 0, 0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(field(i), expected[i]) << i;
  const std::string layout = zellevel::LayoutDescription(level);
  // The place statement gave no Y, so the height is written as 0 between X and Z.
  EXPECT_NE(layout.find("model Card_01\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  -50 0 260 1\n"), std::string::npos);
}
