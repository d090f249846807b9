// The first starter level dealt at once and drawn on the OpenGL device by the table's own
// drawing with the pack's pictures: backs on covered places, faces on uncovered ones, the open
// card's face, the stock row left of the deck; the picture is read back and probed where the
// cards lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayFakes.h"
#include "TablePictureFixture.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/Random.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"
#include "render/RenderSystemFixture.h"
#include "scene/Camera.h"
#include "support/RenderSettingsFixture.h"

namespace {

using V = zelmath::Vec3<float>;

class TableDrawingTest : public play_test::CTablePictureTest {
 protected:
  TableDrawingTest() : CTablePictureTest("play_table_drawing") {}
};

// The bright yellow pixels, the win effect's sparks' colour (the court cards' figures have some
// gold of their own), by pixel.
std::vector<bool> YellowPixels(const std::vector<uint8_t>& frame) {
  std::vector<bool> yellow(frame.size() / 4);
  for (size_t i = 0; i + 3 < frame.size(); i += 4) {
    const int b = frame[i], g = frame[i + 1], r = frame[i + 2];
    yellow[i / 4] = r > 150 && g > 100 && b < 100 && r - b > 100;
  }
  return yellow;
}

// Whether the pixel (x, y) lies on a court card of the table (its box a little larger than drawn).
bool OnCourtCard(const CZadezuved& table, zelgame::CCamera& camera, float x, float y) {
  for (const auto* pile : {&table.GetTableau(), &table.GetStock(), &table.GetOpenPile()}) {
    for (const CCard& card : *pile) {
      if (!card.IsFaceUp() || card.GetValue() <= 10) continue;
      const zelmath::Vec2<float> a = camera.WorldToScreen(card.GetPosition() + V(-48.0f, 0.0f, 68.0f), 0);
      const zelmath::Vec2<float> b = camera.WorldToScreen(card.GetPosition() + V(48.0f, 0.0f, -68.0f), 0);
      if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y))
        return true;
    }
  }
  return false;
}

// Blue over red and green: the card back is steel blue (70, 130, 180), a face is white.
bool Near(uint32_t pixel, int r, int g, int b) {
  const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
  return std::abs(pr - r) <= 24 && std::abs(pg - g) <= 24 && std::abs(pb - b) <= 24;
}

}  // namespace

TEST_F(TableDrawingTest, TheFirstLevelDealtAndDrawn) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);

  play_test::CEngineModels fakes;
  play_test::CEngineModels::SeaCards();
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  // The deal's value shift comes from the engine's random numbers: a fixed seed deals the same
  // faces however many numbers the process drew before.
  zel::SRand(4u);
  table.StartLevel(4, false, false);
  ASSERT_EQ(table.GetTableau().size(), 10u);
  ASSERT_EQ(table.GetOpenPile().size(), 1u);

  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  table.Render();
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("play_first_level_dealt", frame);
  EXPECT_EQ(m_render->EndRender(), 1);

  auto pixelAt = [&](const V& world, float dx, float dz) {
    const zelmath::Vec2<float> seen = camera.WorldToScreen(world + V(dx, 0.0f, dz), 0);
    return Pixel(frame, int(seen.x), int(seen.y));
  };
  auto onPlace = [&](int number) {
    for (const CCard& card : table.GetTableau()) {
      if (card.GetPlaceIndex() == number) return card;
    }
    return CCard();
  };
  // The covered summit shows its back; the uncovered bottom row its white faces; the open
  // card its face; the empty table above the summit is black.
  const CCard summit = onPlace(1);
  ASSERT_FALSE(summit.IsFaceUp());
  EXPECT_TRUE(Near(pixelAt(summit.GetPosition(), -30.0f, 50.0f), 70, 130, 180))
      << std::hex << pixelAt(summit.GetPosition(), -30.0f, 50.0f);
  for (int number : {7, 10}) {
    const CCard card = onPlace(number);
    ASSERT_TRUE(card.IsFaceUp()) << number;
    EXPECT_TRUE(Near(pixelAt(card.GetPosition(), -35.0f, -55.0f), 255, 255, 255))
        << number << " " << std::hex << pixelAt(card.GetPosition(), -35.0f, -55.0f);
  }
  const CCard open = table.GetOpenPile().front();
  EXPECT_TRUE(Near(pixelAt(open.GetPosition(), -35.0f, 55.0f), 255, 255, 255))
      << std::hex << pixelAt(open.GetPosition(), -35.0f, 55.0f);
  EXPECT_EQ(pixelAt(summit.GetPosition(), 0.0f, 90.0f) & 0xFFFFFF, 0u);
  // The stock row: backs from the deck leftwards, the table dark beyond its last card.
  const V deck = table.GetDeckModel()->GetPosition3D();
  const V left = table.GetStock().front().GetPosition();
  EXPECT_LT(left.x, deck.x);
  EXPECT_TRUE(Near(pixelAt(left, -40.0f, 0.0f), 70, 130, 180)) << std::hex << pixelAt(left, -40.0f, 0.0f);
  EXPECT_EQ(pixelAt(left, -60.0f, 0.0f) & 0xFFFFFF, 0u);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  table.DeletePlaces();
  table.ReleaseModels();
}

// The level's effects drawn with the table: the pack's win effect, started as a won level
// starts it, shows its sparks over the dealt table (build/test-out/play_first_level_win.png).
TEST_F(TableDrawingTest, TheWinEffectDrawnOverTheTable) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);
  play_test::CEngineModels fakes(play_test::CEngineModels::kEngineEffects);
  CModelCache* cache = play_test::CEngineModels::SeaCards();
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  zel::SRand(4u);
  table.StartLevel(4, false, false);
  ASSERT_NE(cache->GetWinEffect(), nullptr) << Log();
  std::vector<std::vector<bool>> yellow;
  for (bool started : {false, true}) {
    if (started) cache->GetWinEffect()->Start(1, 0.0f);
    for (int i = 0; i < 30; ++i) table.Update(1.0f / 60.0f, nullptr);
    ASSERT_EQ(m_render->Clear(), 1);
    ASSERT_EQ(m_render->BeginRender(), 1);
    table.Render();
    const std::vector<uint8_t> frame = ReadBack();
    SavePicture(started ? "play_first_level_win" : "play_first_level_before_win", frame);
    EXPECT_EQ(m_render->EndRender(), 1);
    yellow.push_back(YellowPixels(frame));
  }
  // Before the effect, yellow only in the court cards' gold; then sparks where there was none.
  int before = 0, sparks = 0;
  for (size_t i = 0; i < yellow[0].size(); ++i) {
    before += yellow[0][i] && !OnCourtCard(table, camera, float(i % 1366), float(i / 1366));
    sparks += yellow[1][i] && !yellow[0][i];
  }
  EXPECT_EQ(before, 0);
  EXPECT_GT(sparks, 500);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
  table.DeletePlaces();
  table.ReleaseModels();
}

