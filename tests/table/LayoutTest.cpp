// Layout places from the level's model names: chained places, dropped duplicates, the level's
// feature, the special kinds waiting for their hints, turned places and the left end of the stock row.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "progress/Player.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"

using play_test::CLevelTest;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

SPlaceLayout Place(const wchar_t* name, float x = 10.0f, V direction = V(0.0f, 0.0f, 1.0f)) {
  SPlaceLayout layout;
  layout.name = name;
  layout.position = V(x, 0.0f, 50.0f);
  layout.direction = direction;
  return layout;
}

}  // namespace

TEST_F(CLevelTest, ChainedPlacesNeedTheTagInsideTheName) {
  fakes.AddLayout(L"Level_1.ZELT", {Place(L"Card_Blocked_03"), Place(L"Blocked_03"), Place(L"Card_1")});
  CZadezuved table;
  table.LoadLevel(1);
  ASSERT_EQ(table.GetPlaces().size(), 3u);
  ASSERT_EQ(table.GetBlockerAnims().size(), 1u);
  EXPECT_EQ(table.GetBlockerAnims()[0].size(), 13u);
  EXPECT_EQ(table.GetFeatureKind(), 1);
  table.DeletePlaces();
  table.ReleaseModels();
}

TEST_F(CLevelTest, DuplicateModelsAreDroppedWithOneLine) {
  fakes.AddLayout(L"Level_2.ZELT", {Place(L"A"), Place(L"A.011"), Place(L"B")});
  CZadezuved table;
  table.LoadLevel(2);
  ASSERT_EQ(table.GetPlaces().size(), 2u);
  EXPECT_EQ(table.GetPlaces()[0]->GetNameModel(), L"A");
  EXPECT_EQ(table.GetPlaces()[1]->GetNameModel(), L"B");
  EXPECT_EQ(table.GetPlacesCount(), 2);
  const std::string log = Log();
  EXPECT_NE(log.find("Loading of A.011 in Level_2.ZELT"), std::string::npos);
  EXPECT_EQ(log.find("Loading of A "), std::string::npos);
  table.DeletePlaces();
}

TEST_F(CLevelTest, APlaceThatFailsToLoadStillCounts) {
  fakes.AddLayout(L"Level_3.ZELT", {Place(L"P1"), Place(L"P2"), Place(L"P3")});
  fakes.FailPlace(L"P2");
  CZadezuved table;
  table.LoadLevel(3);
  EXPECT_EQ(table.GetPlaces().size(), 2u);
  EXPECT_EQ(table.GetPlacesCount(), 3);
  table.DeletePlaces();
}

TEST_F(CLevelTest, FeatureKindByPriority) {
  struct { std::vector<const wchar_t*> names; int kind; } cases[] = {
      {{L"Card_1", L"Card_2"}, 0},
      {{L"Card_Blocked_1"}, 1},
      {{L"Card_Blocked_1", L"Card_lock_1", L"Card_key_2"}, 3},
      {{L"Card_key_2", L"Card_Turnover_1"}, 2},
      {{L"Card_Turnover_1", L"Card_bomb_1", L"Card_lock_1"}, 4},
      // Only the first tag of a name counts: lock or key comes before the bomb.
      {{L"Card_lock_bomb_1"}, 3},
      {{L"Card_lock_Blocked"}, 3},
      // The feature tags need their underscores; the card tags do not.
      {{L"Card_lock"}, 0},
  };
  int level = 10;
  for (const auto& c : cases) {
    std::vector<SPlaceLayout> places;
    for (const wchar_t* name : c.names) places.push_back(Place(name));
    const std::wstring file = L"Level_" + std::to_wstring(level) + L".ZELT";
    fakes.AddLayout(file, places);
    CZadezuved table;
    table.LoadLevel(level);
    EXPECT_EQ(table.GetFeatureKind(), c.kind) << level;
    table.DeletePlaces();
    table.ReleaseModels();
    ++level;
  }
}

// Every special kind of a level waits for its hint when play begins, not only the first of the
// scan's order; a kind the player has seen waits for none.
TEST_F(CLevelTest, EverySpecialKindOfTheLevelNotSeenWaitsForItsHint) {
  static CPlayer player;
  player.tipShown[SFeatureScan::FEATURE_TURNOVER] = true;
  TableServices().currentPlayer = [] { return &player; };
  fakes.AddLayout(L"Level_30.ZELT", {Place(L"Card_Turnover_1"), Place(L"Card_lock_2"), Place(L"Card_key_3"),
                                     Place(L"Card_Blocked_4"), Place(L"Card_5")});
  CZadezuved table;
  table.LoadLevel(30);
  EXPECT_EQ(table.GetFeatureKind(), SFeatureScan::FEATURE_TURNOVER);
  table.BeginPlay();
  EXPECT_EQ(table.GetFeatureKind(), -1) << "the turnover's hint was seen";
  EXPECT_EQ(table.GetPendingHints(),
            std::vector<int32_t>({SFeatureScan::FEATURE_LOCK_AND_KEY, SFeatureScan::FEATURE_CHAINED}));
  TableServices().currentPlayer = nullptr;
  table.DeletePlaces();
  table.ReleaseModels();
}

TEST_F(CLevelTest, PlacesFacingDownAreTurnedAndScaled) {
  fakes.AddLayout(L"Level_4.ZELT", {Place(L"Up", 10.0f, V(0.0f, 0.0f, 1.0f)),
                                    Place(L"Down", -40.0f, V(0.0f, 0.0f, -1.0f)),
                                    Place(L"Side", -25.0f, V(1.0f, 0.0f, 0.29f))});
  CZadezuved table;
  table.LoadLevel(4);
  ASSERT_EQ(table.GetPlaces().size(), 3u);
  EXPECT_EQ(table.GetPlaces()[0]->GetDirection3D(), V(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(table.GetPlaces()[1]->GetDirection3D().z, 1.0f, 1e-6f);
  EXPECT_NEAR(table.GetPlaces()[2]->GetDirection3D().x, -1.0f, 1e-6f);
  EXPECT_NEAR(table.GetPlaces()[2]->GetDirection3D().z, -0.29f, 1e-6f);
  EXPECT_EQ(static_cast<play_test::CFakePlace*>(table.GetPlaces()[0])->ScaleZ(), 0.95f);
  EXPECT_EQ(table.GetPlacesMin().x, -40.0f);
  table.DeletePlaces();

  fakes.AddLayout(L"Level_5.ZELT", {Place(L"R1", 10.0f), Place(L"R2", 30.0f)});
  CZadezuved right;
  right.LoadLevel(5);
  EXPECT_EQ(right.GetPlacesMin().x, 0.0f);  // it never rises above 0
  right.DeletePlaces();
}
