/*
 * Turns a level's text into the two outputs of the level tool. ReadLevelText goes through the text
 * line by line and appends places and decks to an SLevelText, stopping at the first bad statement.
 * DeckFileBytes and LayoutDescription then each work from that structure alone: the first uses
 * only the decks, the second only the places, so they can be called in either order.
 */
#include "LevelText.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zellevel {

namespace {

// The suit number is the letter's position in "HDCSJ" plus one: "S13" gives suit 4, value 13, and
// "J" gives suit 5, value 0.
bool ReadCard(const std::string& word, int32_t& suit, int32_t& value) {
  if (word.empty()) return false;
  const std::string suits = "HDCSJ";
  const size_t at = suits.find(word[0]);
  if (at == std::string::npos) return false;
  suit = static_cast<int32_t>(at) + 1;
  if (suit == 5) {
    value = 0;
    return word.size() == 1;
  }
  const std::string digits = word.substr(1);
  // At most two characters, all digits, so the stoi below cannot throw.
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(digits);
  return value >= 1 && value <= 13;
}

// Writes the lowest byte first whatever the machine's own order; -1 becomes four FF bytes.
void Put(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

bool ReadLevelText(const std::string& text, SLevelText& level, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (keyword == "place") {
      SPlaceText place;
      if (!(words >> place.name >> place.x >> place.z)) return fail("place NAME X Z [Y]");
      std::string depth;
      // Read as a word, not a float, so that a missing depth can be told from a malformed one.
      if (words >> depth) {
        char* end = nullptr;
        place.y = std::strtof(depth.c_str(), &end);
        if (depth.empty() || *end != '\0') return fail("place NAME X Z [Y]");
      }
      // The same limit as MODEL_NAME_MAX in the model file description, since the name becomes a
      // model name in the layout.
      if (place.name.size() > 49) return fail("a model name holds at most 49 bytes");
      level.places.push_back(place);
    } else if (keyword == "deck") {
      SDeckText deck;
      std::string win;
      // The colon must touch the number, as in "deck 3 50: H5 J".
      if (!(words >> deck.deckId >> win) || win.empty() || win.back() != ':') return fail("deck ID WIN: CARDS");
      win.pop_back();
      try {
        deck.winProbability = std::stoi(win);
      } catch (...) {
        return fail("deck ID WIN: CARDS");
      }
      std::string word;
      while (words >> word) {
        SCardText card;
        // Without a slash this is npos and substr takes the whole word; the second side then keeps
        // its zeros.
        const size_t slash = word.find('/');
        if (!ReadCard(word.substr(0, slash), card.suit, card.value)) return fail("bad card " + word);
        if (slash != std::string::npos &&
            !ReadCard(word.substr(slash + 1), card.additionalSuit, card.additionalValue)) {
          return fail("bad second side " + word);
        }
        deck.cards.push_back(card);
      }
      level.decks.push_back(deck);
    } else {
      return fail("unknown statement " + keyword);
    }
  }
  return true;
}

std::string DeckFileBytes(const SLevelText& level) {
  std::string out;
  // The highest deck index, not the count: two decks give 1, none gives -1.
  Put(out, static_cast<int32_t>(level.decks.size()) - 1);
  for (const SDeckText& deck : level.decks) {
    Put(out, deck.deckId);
    Put(out, deck.winProbability);
    Put(out, static_cast<int32_t>(deck.cards.size()));
    for (const SCardText& card : deck.cards) {
      Put(out, card.suit);
      Put(out, card.value);
      Put(out, card.additionalSuit);
      Put(out, card.additionalValue);
    }
  }
  return out;
}

std::string LayoutDescription(const SLevelText& level) {
  std::string out = "kind ZELT\n";
  char line[256];
  for (const SPlaceText& place : level.places) {
    out += "model " + place.name + "\n";
    // An identity matrix whose fourth row moves the card to its place.
    std::snprintf(line, sizeof(line), "transform 1 0 0 0  0 1 0 0  0 0 1 0  %g %g %g 1\n", place.x, place.y, place.z);
    out += line;
    // Corners 0 to 3 run around the card; the two triangles share the diagonal 0-2 and wind the
    // same way, so both face the same side.
    out += "point -45 0 -65\npoint 45 0 -65\npoint 45 0 65\npoint -45 0 65\n";
    out += "triangle 0 2 1\ntriangle 0 3 2\n";
  }
  return out;
}

}  // namespace zellevel
