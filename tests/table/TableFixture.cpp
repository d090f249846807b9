/*
 * Callbacks that record into the fixture's panel are installed as the table's services, and levels
 * written by a test are then dealt and stepped frame by frame. The constructor adds the deck
 * layout, Deal adds the level's places and cards, and Frame drives the mouse and the table for
 * presses and waits alike. The callbacks reach the panel through one shared pointer, so one
 * fixture records at a time.
 */
#include "TableFixture.h"

#include "core/Random.h"
#include "table/TableServices.h"

namespace play_test {

namespace {
SPanelCalls* gPanel = nullptr;
}  // namespace

const zelmath::Vec3<float> CTableTest::kDeck(300.0f, 0.0f, -300.0f);
const zelmath::Vec3<float> CTableTest::kOpen(400.0f, 0.0f, -300.0f);

// Tries seeds from 1 up, scaling the first draw to twelfths: 2730 still gives shift 0, 2731 gives
// 1. A shift that no draw can give would keep it searching.
uint32_t SeedForShift(int shift) {
  for (uint32_t seed = 1;; ++seed) {
    zel::SRand(seed);
    if (static_cast<int>(zel::Rand() / 32767.0f * 12.0f) == shift) return seed;
  }
}

CTableTest::CTableTest() {
  gPanel = &panel;
  STableServices& services = TableServices();
  services.setPoints = [](int score, float delay) { gPanel->points.push_back({score, delay}); };
  services.resetCombo = [] { ++gPanel->resets; };
  services.lockBonusButtons = [](bool) { ++gPanel->locks; };
  services.refreshPanel = [] { ++gPanel->refreshes; };
  services.reanchorTableWindows = [](bool tutorial) { gPanel->reanchors.push_back(tutorial); };
  services.currentPlayer = [] { return static_cast<CPlayer*>(nullptr); };
  SPlaceLayout deck{L"Deck", kDeck};
  SPlaceLayout open{L"Card", kOpen};
  fakes.AddLayout(L"DeckOfCards.ZELT", {deck, open});
  mouse = zelcore::CGlobalMouseGetInstance();
}

CTableTest::~CTableTest() {
  table.DeletePlaces();
  table.ReleaseModels();
  zelcore::GlobalMouseDestroy();
  // Cleared after the table is torn down, since the callbacks dereference it unchecked.
  gPanel = nullptr;
}

void CTableTest::Deal(const std::vector<SPlaceLayout>& places, const std::vector<SDatCard>& cards,
                      bool animate) {
  fakes.AddLayout(L"Level_1.ZELT", places);
  WriteDat(1, DatBytes({SDatDeck{0, 0, cards}}));
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  // The search has already used up this seed's first draw, so seeding again restarts the sequence
  // for the deal.
  zel::SRand(SeedForShift(0));
  table.StartLevel(0, false, animate);
}

void CTableTest::DealRow(const std::vector<std::wstring>& names, const std::vector<SDatCard>& cards) {
  std::vector<SPlaceLayout> places;
  for (size_t i = 0; i < names.size(); ++i) {
    places.push_back({names[i], zelmath::Vec3<float>(-300.0f + 100.0f * i, 0.0f, 100.0f)});
  }
  Deal(places, cards);
}

void CTableTest::Frame(const zelmath::Vec3<float>* at) {
  mouse->Update();
  if (at) {
    cursor.position = *at;
    // Set after the mouse's own update, so the table reads the press in this same frame.
    mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
  }
  table.Update(1.0f / 60.0f, &cursor);
}

void CTableTest::Run(float seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.2 s gives 12 frames even if the product falls just
  // short.
  for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
}

const CCard* CTableTest::OnPlace(int number) const {
  for (const CCard& c : table.GetTableau()) {
    if (c.GetPlaceIndex() == number) return &c;
  }
  return nullptr;
}

}  // namespace play_test
