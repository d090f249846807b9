// The starter pack's card pictures: every layout of data/GameLevels leaves the rank and suit
// index in the top left corner of each place uncovered by the places drawn over it; and every
// face, special card and island back drawn on the OpenGL device differs from every other in the
// picture read back, each face showing its index in its suit's colour
// (build/test-out/play_card_faces.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>

#include "LevelText.h"
#include "PlayFakes.h"
#include "TablePictureFixture.h"
#include "scene/Camera.h"
#include "table/Card.h"
#include "table/ModelCache.h"

namespace {

using V = zelmath::Vec3<float>;

// Where the faces draw their index, in card units from the picture's top left corner
// (scripts/make-starter-cards.sh draws within it), and the scale a card at rest is drawn with.
const float kIndexLeft = 6.0f, kIndexRight = 25.0f, kIndexTop = 6.0f, kIndexBottom = 45.0f;
const float kRestScale = 0.95f;

struct SBox {
  float x0, z0, x1, z1;
  bool Overlaps(const SBox& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

struct SPlace {
  std::string name;
  float x, y, z;
  SBox box;  // the place model's box about its centre
};

// The places of a level with their boxes, as the layout description the build makes gives them.
std::vector<SPlace> Places(const zellevel::SLevelText& level) {
  std::vector<SPlace> places;
  std::istringstream lines(zellevel::LayoutDescription(level));
  std::string line;
  size_t next = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "model") {
      const zellevel::SPlaceText& p = level.places.at(next++);
      places.push_back({p.name, p.x, p.y, p.z, {1e9f, 1e9f, -1e9f, -1e9f}});
    } else if (keyword == "point" && !places.empty()) {
      float x = 0, y = 0, z = 0;
      words >> x >> y >> z;
      SBox& b = places.back().box;
      b = {std::min(b.x0, x), std::min(b.z0, z), std::max(b.x1, x), std::max(b.z1, z)};
    }
  }
  return places;
}

SBox Drawn(const SPlace& p) {
  return {p.x + p.box.x0 * kRestScale, p.z + p.box.z0 * kRestScale, p.x + p.box.x1 * kRestScale,
          p.z + p.box.z1 * kRestScale};
}

SBox Index(const SPlace& p) {
  const float left = p.x + p.box.x0 * kRestScale, top = p.z + p.box.z1 * kRestScale;
  return {left + kIndexLeft * kRestScale, top - kIndexBottom * kRestScale, left + kIndexRight * kRestScale,
          top - kIndexTop * kRestScale};
}

std::vector<std::string> LevelFiles() {
  std::vector<std::string> files;
  const std::string folder = std::string(MORU_SOURCE_DIR) + "/data/GameLevels";
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.rfind("Level_", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        files.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(CardIndexTest, NoPlaceOfAnyLayoutCoversAnotherPlacesIndex) {
  const std::vector<std::string> files = LevelFiles();
  ASSERT_GE(files.size(), 20u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    zellevel::SLevelText level;
    std::string error;
    ASSERT_TRUE(zellevel::ReadLevelText(moru_test::ReadFile(file), level, error)) << error;
    const std::vector<SPlace> places = Places(level);
    ASSERT_EQ(places.size(), level.places.size());
    for (const SPlace& under : places) {
      ASSERT_LT(under.box.x0, under.box.x1) << under.name;
      for (const SPlace& over : places) {
        // A place lies over another when it is higher; of two at one height either may.
        if (&over == &under || over.y < under.y) continue;
        EXPECT_FALSE(Drawn(over).Overlaps(Index(under))) << over.name << " covers the index of " << under.name;
      }
    }
  }
}

TEST(CardIndexTest, APlaceOverTheCornerIsFound) {
  // The check itself: a card half a row lower and half a card left covers the index; one a
  // row lower (the classic peaks) does not.
  zellevel::SLevelText level;
  std::string error;
  ASSERT_TRUE(zellevel::ReadLevelText("place A 0 300 1\nplace B -50 260 2\nplace C 50 230 2\n", level, error)) << error;
  const std::vector<SPlace> places = Places(level);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_TRUE(Drawn(places[1]).Overlaps(Index(places[0])));
  EXPECT_FALSE(Drawn(places[2]).Overlaps(Index(places[0])));
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

class CardFacesTest : public play_test::CTablePictureTest {
 protected:
  CardFacesTest() : CTablePictureTest("play_card_faces") {}
  // The index corner of a card drawn at rest whose centre is seen at `seen`: pixels of the
  // suit's ink (red, or black) and of the other suits' ink.
  void IndexInk(const std::vector<uint8_t>& frame, const zelmath::Vec2<float>& seen, bool red, int& ink, int& wrong) {
    const float left = seen.x - 45.0f * kRestScale, top = seen.y - 65.0f * kRestScale;
    ink = wrong = 0;
    for (int y = int(top + kIndexTop * kRestScale); y < int(top + kIndexBottom * kRestScale); ++y) {
      for (int x = int(left + kIndexLeft * kRestScale); x < int(left + kIndexRight * kRestScale); ++x) {
        const uint32_t p = Pixel(frame, x, y);
        const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
        const bool isRed = r > 140 && g < 100 && b < 100, isBlack = r < 90 && g < 90 && b < 90;
        ink += red ? isRed : isBlack;
        wrong += red ? isBlack : isRed;
      }
    }
  }
  // The pixels within `half` units of the point (dx, dz) units from a card's centre seen at `seen`
  // that pass `test`.
  template <class F>
  int CountNear(const std::vector<uint8_t>& frame, const zelmath::Vec2<float>& seen, float dx, float dz, int half,
                F test) {
    const int cx = int(seen.x + dx * kRestScale), cy = int(seen.y - dz * kRestScale);
    int count = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) count += test(Pixel(frame, x, y)) ? 1 : 0;
    return count;
  }
};

TEST_F(CardFacesTest, EveryPictureDiffersAndEachFaceShowsItsIndex) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  const wchar_t* const islands[] = {L"Sea", L"Coral", L"Storm"};
  for (const wchar_t* island : islands) cache->LoadCardBack(island);

  struct SPicture {
    std::wstring file, name;
    int suit;  // 1 to 4 for a face, 0 for the rest
  };
  std::vector<SPicture> pictures;
  const wchar_t* const suits[] = {L"Heart", L"Diamond", L"Club", L"Spade"};
  for (int s = 0; s < 4; ++s) {
    for (int v = 1; v <= 13; ++v)
      pictures.push_back({L"Card.ZELM", std::wstring(L"Card_") + suits[s] + L"_" + std::to_wstring(v), s + 1});
  }
  for (const wchar_t* name : {L"Card_Joker_Red", L"Blocker", L"Card_lock", L"Card_key", L"Card_bomb", L"Turnover"})
    pictures.push_back({L"Card.ZELM", name, 0});
  for (const wchar_t* island : islands) pictures.push_back({std::wstring(island) + L"_CardBack.ZELM", L"CardBack", 0});

  // Eleven to a row, 120 by 145 units a cell.
  auto centre = [](size_t i) { return V(-600.0f + float(i % 11) * 120.0f, 0.0f, 362.0f - float(i / 11) * 145.0f); };
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  for (size_t i = 0; i < pictures.size(); ++i) {
    ITableModel* model = cache->FindModel(pictures[i].file, pictures[i].name);
    ASSERT_NE(model, nullptr) << moru_test::Narrow(pictures[i].name);
    model->SetRender2D(0);
    CCard card;
    card.SetFaceUp(true);
    card.SetPosition(centre(i));
    card.Draw(model);
  }
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("play_card_faces", frame);
  EXPECT_EQ(m_render->EndRender(), 1);

  // A cell's pixels, the card's drawn area (85.5 by 123.5) read row by row.
  auto cell = [&](size_t i) {
    std::vector<uint32_t> pixels;
    const zelmath::Vec2<float> seen = camera.WorldToScreen(centre(i), 0);
    for (int dy = -60; dy <= 60; ++dy) {
      for (int dx = -42; dx <= 42; ++dx) pixels.push_back(Pixel(frame, int(seen.x) + dx, int(seen.y) + dy));
    }
    return pixels;
  };
  std::vector<std::vector<uint32_t>> cells;
  for (size_t i = 0; i < pictures.size(); ++i) cells.push_back(cell(i));
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t j = i + 1; j < cells.size(); ++j) {
      int differing = 0;
      for (size_t k = 0; k < cells[i].size(); ++k) {
        for (int shift : {0, 8, 16})
          if (std::abs(Channel(cells[i][k], shift) - Channel(cells[j][k], shift)) > 48) {
            ++differing;
            break;
          }
      }
      EXPECT_GT(differing, 40) << moru_test::Narrow(pictures[i].name) << " and " << moru_test::Narrow(pictures[j].name)
                               << " look alike";
    }
  }
  // The index: red ink on hearts and diamonds, black on clubs and spades, in the top left corner.
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].suit == 0) continue;
    int ink = 0, wrong = 0;
    IndexInk(frame, camera.WorldToScreen(centre(i), 0), pictures[i].suit <= 2, ink, wrong);
    EXPECT_GT(ink, 40) << moru_test::Narrow(pictures[i].name);
    EXPECT_EQ(wrong, 0) << moru_test::Narrow(pictures[i].name);
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

// A chained, an armed bomb or a turnover card drawn as the table draws it, its face and then its
// mark: the index still shows in the suit's colour, and so does the mark, the steel chain across
// the middle, the dark bomb right of the index with its gauge's green fuse rising from its cap, or
// the blue turning sign in the middle (build/test-out/play_card_marks.png).
TEST_F(CardFacesTest, AMarkLeavesTheCardsIndexInSight) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  std::vector<ITableModel*> bomb;
  for (const wchar_t* name : {L"Card_bomb", L"Podlojka_loader", L"Loader_bomb_01", L"Loader_bomb_02", L"Loader_bomb_03"}) {
    bomb.push_back(cache->FindModel(L"Card.ZELM", name));
    ASSERT_NE(bomb.back(), nullptr) << moru_test::Narrow(name);
  }
  ITableModel* chain = cache->FindModel(L"Card.ZELM", L"Blocker");
  ITableModel* turnover = cache->FindModel(L"Card.ZELM", L"Turnover");
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(turnover, nullptr);
  for (ITableModel* model : bomb) model->SetRender2D(0);
  chain->SetRender2D(0);
  turnover->SetRender2D(0);
  auto steel = [](uint32_t p) {
    const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    return r > 110 && r < 225 && std::abs(r - g) < 16 && std::abs(b - g) < 24;
  };
  auto dark = [](uint32_t p) { return Channel(p, 16) < 70 && Channel(p, 8) < 70 && Channel(p, 0) < 80; };
  auto green = [](uint32_t p) { return Channel(p, 8) > 150 && Channel(p, 16) < 190 && Channel(p, 0) < 90; };
  auto blue = [](uint32_t p) { return Channel(p, 0) > Channel(p, 16) + 80; };
  enum { CHAIN, BOMB, TURNOVER };
  const struct {
    const wchar_t* face;
    bool red;
    int mark;
  } cases[] = {{L"Card_Heart_7", true, CHAIN},     {L"Card_Spade_12", false, CHAIN}, {L"Card_Diamond_10", true, BOMB},
               {L"Card_Heart_13", true, BOMB},     {L"Card_Club_4", false, BOMB},    {L"Card_Club_9", false, TURNOVER}};
  const wchar_t* const places[] = {L"Card_Blocked_01", L"Card_bomb_01", L"Card_Turnover_01"};
  auto centre = [](size_t i) { return V(-500.0f + float(i) * 200.0f, 0.0f, 0.0f); };
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ITableModel* face = cache->FindModel(L"Card.ZELM", cases[i].face);
    ASSERT_NE(face, nullptr) << moru_test::Narrow(cases[i].face);
    face->SetRender2D(0);
    play_test::SPlaceLayout layout;
    layout.name = places[cases[i].mark];
    play_test::CFakePlace place(layout);
    CCard card;
    card.SetPlace(0, &place);
    card.SetFaceUp(true);
    card.SetPosition(centre(i));
    card.Draw(face);
    if (cases[i].mark == BOMB) card.DrawBomb(bomb);
    card.Draw(cases[i].mark == CHAIN ? chain : cases[i].mark == TURNOVER ? turnover : nullptr);
  }
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("play_card_marks", frame);
  EXPECT_EQ(m_render->EndRender(), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(moru_test::Narrow(cases[i].face));
    const zelmath::Vec2<float> seen = camera.WorldToScreen(centre(i), 0);
    int ink = 0, wrong = 0;
    IndexInk(frame, seen, cases[i].red, ink, wrong);
    EXPECT_GT(ink, 40);
    EXPECT_EQ(wrong, 0);
    if (cases[i].mark == BOMB) {
      EXPECT_GT(CountNear(frame, seen, 11.0f, 11.0f, 6, dark), 100) << "the bomb";
      EXPECT_GT(CountNear(frame, seen, 11.0f, 33.0f, 2, green), 10) << "the fuse";
    } else if (cases[i].mark == CHAIN) {
      EXPECT_GT(CountNear(frame, seen, -30.0f, 8.0f, 10, steel) + CountNear(frame, seen, 30.0f, -8.0f, 10, steel), 60)
          << "the chain";
    } else {
      EXPECT_GT(CountNear(frame, seen, 0.0f, 0.0f, 12, blue), 60) << "the sign";
      // The face round the sign: the nine's pips above its left and right.
      EXPECT_GT(CountNear(frame, seen, -12.0f, 13.0f, 3, dark) + CountNear(frame, seen, 12.0f, 13.0f, 3, dark), 10);
    }
  }
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

// The flying points' digits drawn as the points fly (coloured, then lit) over a face: the face
// shows round each digit, which is drawn in its colour with a dark rim.
TEST_F(CardFacesTest, TheFlyingDigitsHaveNoBox) {
  MORU_REQUIRE_GL(1366, 900);
  zelgame::CCamera camera;
  LookDown(camera);
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  ITableModel* face = cache->FindModel(L"Card.ZELM", L"Card_Heart_1");
  ITableModel* digit = cache->FindModel(L"Card.ZELM", L"digit_8");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(digit, nullptr);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  CCard card;
  card.SetFaceUp(true);
  card.SetPosition(V(0.0f, 0.0f, 0.0f));
  face->SetRender2D(0);
  card.Draw(face);
  // At the scale the points fly with, in the ace's clear upper right.
  const V at(10.0f, 0.0f, 40.0f);
  digit->SetRender2D(0);
  digit->SetPosition3D(at);
  digit->SetScaleX(0.5f);
  digit->SetScaleZ(0.5f);
  digit->RenderColor(1.0f, zelcore::SRGBColor(1.0f, 0.725f, 0.059f, 1.0f));
  digit->RenderAsOverlay(0.3f);
  const std::vector<uint8_t> frame = ReadBack();
  SavePicture("play_flying_digit", frame);
  EXPECT_EQ(m_render->EndRender(), 1);
  const zelmath::Vec2<float> seen = camera.WorldToScreen(at, 0);
  auto white = [](uint32_t p) { return Channel(p, 16) > 235 && Channel(p, 8) > 235 && Channel(p, 0) > 235; };
  // The digit's corners (its picture is 20 by 28 here) keep the face's white.
  for (const auto& [dx, dy] : {std::pair<int, int>{-9, -13}, {9, -13}, {-9, 13}, {9, 13}})
    EXPECT_TRUE(white(Pixel(frame, int(seen.x) + dx, int(seen.y) + dy))) << dx << "," << dy;
  int gold = 0, rim = 0;
  for (int y = int(seen.y) - 12; y <= int(seen.y) + 12; ++y) {
    for (int x = int(seen.x) - 8; x <= int(seen.x) + 8; ++x) {
      const uint32_t p = Pixel(frame, x, y);
      const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
      gold += r > 200 && g > 120 && b < 120;
      rim += r < 110 && g < 80 && b < 60;
    }
  }
  EXPECT_GT(gold, 30);
  EXPECT_GT(rim, 30);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}
