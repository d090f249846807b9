// Fitting a layout to a screen of 1366 by 900 (half height 450, top limit 360) with the stock
// at z −300: the tableau moved to clear the stock by 160, scaled on x and z when still too tall,
// the stock and open places put back less the screen offset, the face-up pass and presses on
// overlapping places after a scaled-down fit, and the positions windows ask for.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "table/TableServices.h"
#include "render/BaseRenderSystem.h"

using play_test::SDatCard;
using play_test::SPlaceLayout;
using V = zelmath::Vec3<float>;

namespace {

float gOffset = 0.0f;

class CScreenFitTest : public play_test::CTableTest {
 protected:
  CScreenFitTest() {
    zelcore::CGlobalRenderSystemGetInstance()->Set2DOrthoInfo(1366.0f, 900.0f);
    gOffset = 0.0f;
    TableServices().screenOffsetY = [] { return gOffset; };
  }
  ~CScreenFitTest() override { zelcore::GlobalRenderSystemDestroy(); }
  // Plain cards for `places`, two stock cards and an open card.
  void DealPlaces(const std::vector<SPlaceLayout>& places, bool animate = false) {
    std::vector<SDatCard> cards;
    for (size_t i = 0; i < places.size(); ++i) cards.push_back({1 + static_cast<int>(i % 4), 2 + static_cast<int>(i % 9), 0, 0});
    cards.push_back({2, 2, 0, 0});
    cards.push_back({3, 3, 0, 0});
    cards.push_back({4, 4, 0, 0});
    Deal(places, cards, animate);
  }
};

}  // namespace

TEST_F(CScreenFitTest, TheTableauClearsTheStockAndIsScaledWhenTooTall) {
  struct SCase {
    const char* what;
    float lowest, highest;  // z of the two places
    float shift;
    float scale;
  } cases[] = {
      {"100 above the stock: up by 60", -200, -100, 60, 1},
      {"300 above, within the top: stays", 0, 200, 0, 1},
      {"300 above, beyond the top: down by 140", 0, 300, -140, 1},
      {"158 above never moves", -142, 250, 0, 1},
      {"too tall after the shift: scaled", -150, 600, 10, (450.0f + 360.0f) / (450.0f + 610.0f + 75.0f)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    DealPlaces({{L"Card_1", V(-100, 0, c.lowest)}, {L"Card_2", V(100, 0, c.highest)}});
    EXPECT_FLOAT_EQ(OnPlace(1)->GetPosition().z, c.lowest + c.shift);
    EXPECT_FLOAT_EQ(OnPlace(2)->GetPosition().z, c.highest + c.shift);
    EXPECT_FLOAT_EQ(OnPlace(2)->GetHomePosition().z, c.highest + c.shift);
    EXPECT_FLOAT_EQ(OnPlace(2)->GetPosition().x, 100.0f);
    const zelmath::Mat4<float>& m = table.GetScreenTransform();
    EXPECT_FLOAT_EQ(m(0, 0), c.scale);
    EXPECT_FLOAT_EQ(m(2, 2), c.scale);
    EXPECT_FLOAT_EQ(m(1, 1), 1.0f);  // x and z only
    const float k = (-300.0f + 70.0f) - 450.0f;
    EXPECT_NEAR(m(3, 2), k * c.scale - k * c.scale * c.scale, 1e-3f);
    EXPECT_FLOAT_EQ(m(3, 0), 0.0f);
    // The places are drawn and picked with the same matrix.
    const auto* place = static_cast<play_test::CFakePlace*>(table.GetPlaces()[0]);
    EXPECT_FLOAT_EQ(place->World()(0, 0), c.scale);
    // The stock row starts at the stock's height.
    EXPECT_FLOAT_EQ(table.GetPlacesMin().z, -300.0f);
    table.DeletePlaces();
    table.ReleaseModels();
  }
}

TEST_F(CScreenFitTest, AFitThatNeedsNoScaleAfterOneThatDidDrawsUnscaled) {
  DealPlaces({{L"Card_1", V(-100, 0, -150)}, {L"Card_2", V(100, 0, 600)}});
  ASSERT_LT(table.GetScreenTransform()(0, 0), 1.0f);
  zelcore::CGlobalRenderSystemGetInstance()->Set2DOrthoInfo(1366.0f, 2000.0f);
  table.FitToScreen();
  EXPECT_FLOAT_EQ(table.GetScreenTransform()(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(table.GetScreenTransform()(3, 2), 0.0f);
  const auto* place = static_cast<play_test::CFakePlace*>(table.GetPlaces()[1]);
  EXPECT_FLOAT_EQ(place->World()(2, 2), 1.0f);
}

TEST_F(CScreenFitTest, StockAndOpenPlacesLoseTheScreenOffset) {
  gOffset = 20.0f;
  DealPlaces({{L"Card_1", V(-100, 0, 0)}, {L"Card_2", V(100, 0, 100)}});
  EXPECT_FLOAT_EQ(table.GetDeckModel()->GetPosition3D().z, -320.0f);
  EXPECT_FLOAT_EQ(table.GetOpenCardModel()->GetPosition3D().z, -320.0f);
  for (const CCard& card : table.GetStock()) EXPECT_FLOAT_EQ(card.GetPosition().z, -320.0f);
  EXPECT_FLOAT_EQ(table.GetOpenPile().front().GetPosition().z, -320.0f);
  // A second fit starts again from the loaded height.
  table.FitToScreen();
  EXPECT_FLOAT_EQ(table.GetDeckModel()->GetPosition3D().z, -320.0f);
  ASSERT_FALSE(panel.reanchors.empty());
  EXPECT_FALSE(panel.reanchors.back());  // no player: no tutorial
}

TEST_F(CScreenFitTest, ObjectPositionsForTheWindows) {
  DealPlaces({{L"Card_1", V(-100, 0, 0)}, {L"Card_Blocked_2", V(100, 0, 100)}});
  const V deck = table.GetObjectPosition(L"Deck");
  EXPECT_FLOAT_EQ(deck.x, kDeck.x);
  EXPECT_FLOAT_EQ(deck.z, kDeck.z);
  EXPECT_FLOAT_EQ(table.GetObjectPosition(L"Card_Blocked_2").x, 100.0f);
  const V none = table.GetObjectPosition(L"Nothing");
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.z, 0.0f);
}

// The face-up pass and presses on overlapping places when the layout is drawn scaled down,
// after an at-once deal and after an animated one.
TEST_F(CScreenFitTest, FaceUpPassAndPressesAfterAScaledDownFit) {
  for (bool animate : {false, true}) {
    SCOPED_TRACE(animate);
    // Place 2 over place 1 by half a card, place 4 over place 3 only in the strip the
    // rectangles leave out; the tall place 5 forces the scale.
    DealPlaces({{L"Card_1", V(0, 0, 0)},
                {L"Card_2", V(30, 1, 0)},
                {L"Card_3", V(200, 0, 0)},
                {L"Card_4", V(200, 1, 88)},
                {L"Card_5", V(-300, 0, 700)}},
               animate);
    const zelmath::Mat4<float> m = table.GetScreenTransform();
    ASSERT_LT(m(0, 0), 1.0f);
    auto seen = [&](const V& p) { return V(p.x * m(0, 0), p.y, p.z * m(2, 2) + m(3, 2)); };
    Run(animate ? 6.0f : 0.1f);
    ASSERT_TRUE(table.IsDealt());
    EXPECT_FALSE(OnPlace(1)->IsFaceUp());
    EXPECT_TRUE(OnPlace(2)->IsFaceUp());
    EXPECT_TRUE(OnPlace(3)->IsFaceUp());
    EXPECT_TRUE(OnPlace(4)->IsFaceUp());
    // Over the strip both glow; a press takes the upper card.
    const V strip = OnPlace(3)->GetPosition() + V(0, 0, 44);
    cursor.position = seen(strip);
    Run(0.2f);
    EXPECT_GT(OnPlace(3)->GetHoverGlow(), 0.0f);
    EXPECT_GT(OnPlace(4)->GetHoverGlow(), 0.0f);
    // The open card is a 4: card 4 is a 5.
    Press(seen(strip));
    EXPECT_EQ(OnPlace(4), nullptr);
    EXPECT_NE(OnPlace(3), nullptr);
    // A press counts where the card is drawn, not where it would lie unscaled: the 4 on the
    // open 5.
    Run(1.0f);
    Press(OnPlace(3)->GetPosition());
    EXPECT_NE(OnPlace(3), nullptr);
    Press(seen(OnPlace(3)->GetPosition()));
    EXPECT_EQ(OnPlace(3), nullptr);
    table.DeletePlaces();
    table.ReleaseModels();
  }
}
