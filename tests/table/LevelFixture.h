// A scratch game folder for the level tests: the current folder while the test runs, the main
// log opened in it, a fresh file system, and helpers that write deck files in both forms.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlayFakes.h"
#include "support/TestSupport.h"

namespace play_test {

// One .dat card record.
struct SDatCard {
  int32_t suit, value, additionalSuit, additionalValue;
};
struct SDatDeck {
  int32_t deckId, winProbability;
  std::vector<SDatCard> cards;
};

// The .dat bytes of `decks` (MaxId = decks - 1 unless given).
std::string DatBytes(const std::vector<SDatDeck>& decks);
std::string FieldBytes(const std::vector<int32_t>& fields);

class CLevelTest : public ::testing::Test {
 protected:
  CLevelTest();
  ~CLevelTest() override;

  void WriteDat(int level, const std::string& bytes);
  void WriteXml(int level, const std::string& text);
  std::string Log() const;

  CPlayFakes fakes;
  moru_test::CScratchDir m_dir;

 private:
  std::wstring m_startFolder;
};

}  // namespace play_test
