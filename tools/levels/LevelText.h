// Reads a level's readable description and writes what the game reads: the deck file in its
// .dat form and the layout as a text description for zelmodel (one triangle-list model a
// place). One statement a line; blank lines and lines starting with '#' are skipped.
//
//   place NAME X Z [Y]        a tableau place centred at (X, Y, Z), Y its depth (0 unless
//                             given; a higher place lies over a lower one); NAME tags special
//                             places
//   deck ID WIN: CARD...      one deck: its id, its win probability, its cards in dealing order
//
// A card is a suit letter and a value (H heart, D diamond, C club, S spade: H1 to S13), J for a
// joker (value 0); "H5/D7" gives the card a second side for a turnover place. Places and decks
// keep the order of the file. The layout places are cards of 90 by 130 units lying in the
// table's X/Z plane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zellevel {

struct SCardText {
  int32_t suit = 0, value = 0, additionalSuit = 0, additionalValue = 0;
};
struct SDeckText {
  int32_t deckId = 0, winProbability = 0;
  std::vector<SCardText> cards;
};
struct SPlaceText {
  std::string name;
  float x = 0.0f, z = 0.0f, y = 0.0f;
};
struct SLevelText {
  std::vector<SPlaceText> places;
  std::vector<SDeckText> decks;
};

// False with a message naming the line when the text is not a level description.
bool ReadLevelText(const std::string& text, SLevelText& level, std::string& error);
// The .dat bytes: MaxId, then each deck's id, win probability, card count and card records.
std::string DeckFileBytes(const SLevelText& level);
// The zelmodel description of the layout.
std::string LayoutDescription(const SLevelText& level);

}  // namespace zellevel
