// A table on fake places for the rule, undo, bonus and fit tests: a stock place and an open-card
// place under the layout, a level written by the test and dealt at once with no value shift,
// frames of 1/60 s, and presses made by the engine mouse at a cursor over a place and resolved
// by the table's own hit tests. The panel's calls are recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "core/InputMouseWinPC.h"
#include "table/Zadezuved.h"

namespace play_test {

struct STestCursor : ITableCursor {
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> GetPosition3D(int) const override { return position; }
  void SetPosition3D(const zelmath::Vec3<float>& p, int) override { position = p; }
};

struct SPanelCalls {
  std::vector<std::pair<int, float>> points;
  int resets = 0;
  int locks = 0;
  int refreshes = 0;
  std::vector<bool> reanchors;
};

// A seed whose first draw gives the deal the value shift `shift`.
uint32_t SeedForShift(int shift);

class CTableTest : public CLevelTest {
 protected:
  static const zelmath::Vec3<float> kDeck;
  static const zelmath::Vec3<float> kOpen;

  CTableTest();
  ~CTableTest() override;
  // Level 1 on `places`, one deck of `cards`: the first on the places, then the stock (its
  // last card drawn first) and the open card; dealt with shift 0.
  void Deal(const std::vector<SPlaceLayout>& places, const std::vector<SDatCard>& cards,
            bool animate = false);
  // Places named `names` in a row 100 apart (none overlaps).
  void DealRow(const std::vector<std::wstring>& names, const std::vector<SDatCard>& cards);
  // One frame of 1/60 s, the left button pressed at `at` when given.
  void Frame(const zelmath::Vec3<float>* at = nullptr);
  void Press(const zelmath::Vec3<float>& at) { Frame(&at); }
  void PressPlace(int number) { Press(table.GetPlaces()[number - 1]->GetPosition3D()); }
  void Run(float seconds);
  const CCard* OnPlace(int number) const;
  int Count(const std::wstring& sound) const { return fakes.sounds.Count(sound); }

  SPanelCalls panel;
  STestCursor cursor;
  zelcore::CBaseInputMouse* mouse = nullptr;
  CZadezuved table;
};

}  // namespace play_test
