// The maps as a player meets them, drawn by OpenGL in a 1366 by 900 window and full screen at
// 1920 by 1080 (a view of 1366 by 768 design units): the world map and the three island maps,
// read back at every pick area (an island, an open level point, the craft site: never the bare
// sea or ground), the world map's titles readable, each level point drawn over the island's
// decorations and taking a real click among them, the world map dragged to each end of its view without a bare column, the
// clouds following a drag by the parallax, a track revealed through its mask, and the surf.
// Shots in build/test-out: harness_maps_*.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/MainMap.h"
#include "scenes/SceneManager.h"
#include "windows/StartLevelWindow.h"

namespace {

using moru_harness::CHarness;
using moru_harness::NearRgb;
using moru_harness::SDump;
typedef zelmath::Vec3<float> Vec3;

const uint32_t kSea = 0x183668;  // the sea's plain blue, where the tests read it
// The island maps' grounds and their lagoon.
const uint32_t kGround[4] = {0, 0xC08030, 0x40A040, 0xA04070};
const uint32_t kLagoon = 0x2A78B8;
// A level point's number plate (read above its digits) and its base (right of the plate).
const uint32_t kPlate = 0xF4F4F4, kBase = 0x2050C0;
// A point of each island map that a click opens, below the island's decorations (island 1's
// tree, island 2's flip-book) and under island 3's leaves.
const int kDecoratedPoint[4] = {0, 8, 9, 4};

struct SSize {
  int width, height;
  bool fullScreen;
};
const SSize kSizes[] = {{1366, 900, false}, {1920, 1080, true}};

moru_harness::SHarnessOptions OptionsOf(const SSize& size) {
  moru_harness::SHarnessOptions options;
  options.width = size.width;
  options.height = size.height;
  options.fullScreen = size.fullScreen;
  return options;
}

CMovableScene* Current() {
  CSceneManager* scenes = CSceneManager::Instance();
  return scenes ? scenes->GetScene(scenes->GetCurrentId()) : nullptr;
}

// The back buffer's pixel of a world point of the current scene in a picture WIDTH by HEIGHT:
// the view (the render system's ortho size) fills the back buffer.
bool PixelIn(int width, int height, const Vec3& world, int& x, int& y) {
  CMovableScene* scene = Current();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!scene || !render || width <= 0 || height <= 0) return false;
  const auto& m = scene->GetView().world;
  const double w = render->GetOrthoFovX(), h = render->GetOrthoFovY();
  x = int(std::lround((world.x * m.m00 + m.m30 + w / 2.0) * width / w));
  y = int(std::lround((h / 2.0 - (world.z * m.m22 + m.m32)) * height / h));
  return x >= 0 && y >= 0 && x < width && y < height;
}

bool PixelOf(const CHarness& harness, const Vec3& world, int& x, int& y) {
  int width = 0, height = 0;
  if (harness.ReadBack(width, height).empty()) return false;
  return PixelIn(width, height, world, x, y);
}

// The last frame read back once, for many reads.
struct SPicture {
  explicit SPicture(const CHarness& harness) { pixels = harness.ReadBack(width, height); }
  // The colour at a world point of the current scene; false outside the picture.
  bool At(const Vec3& world, uint32_t& rgb) const {
    int x = 0, y = 0;
    if (pixels.empty() || !PixelIn(width, height, world, x, y)) return false;
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return true;
  }
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

// A real click (down, a frame, up) at a world point of the current scene. The harness places
// the pointer in units of 1366 by 900 over the window, whatever the view's own size.
bool ClickAt(CHarness& harness, const Vec3& world) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!PixelOf(harness, world, x, y) || harness.ReadBack(width, height).empty()) return false;
  char script[160];
  std::snprintf(script, sizeof script, "0 move %.1f %.1f\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 1\n",
                (x + 0.5) * 1366.0 / width, (y + 0.5) * 900.0 / height);
  return harness.Run(script);
}

// Every level of the current player open, as a player who has come that far finds the maps.
void OpenEveryLevel() {
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  for (SLevelProgress& level : player.levels) level.open = true;
}

TEST(MapPicturesTest, EveryPickAreaShowsItsIslandPointOrSite) {
  for (const SSize& size : kSizes) {
    SCOPED_TRACE(size.width);
    const std::string tag = std::to_string(size.width);
    CHarness harness("maps_pick_" + tag, OptionsOf(size));
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 40\n"
                            "0 shot harness_maps_world_" + tag + "\n"))
        << harness.Failure();
    // The world map's islands: the first open, the others under their locks and dark overlays.
    for (const char* name : {"T_Valley", "T_Floating_Island", "T_Musterious_Forest"}) {
      SCOPED_TRACE(name);
      zelgame::CTriangleObject3D* pick = Current()->GetRenderObject(moru_test::Wide(name));
      ASSERT_NE(pick, nullptr);
      int x = 0, y = 0;
      ASSERT_TRUE(PixelOf(harness, pick->GetPosition3D(), x, y)) << x << " " << y;
      const uint32_t pixel = harness.PixelRgb(x, y);
      EXPECT_FALSE(NearRgb(pixel, kSea)) << std::hex << pixel << " " << harness.LastShot();
    }
    // Each title reads as light letters in a dark rim over the sea: never a plain bar.
    for (const char* name : {"Tittle_Valley", "Tittle_Floating_Island", "Tittle_Musterious_Forest"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(harness.Run(std::string("0 dump object ") + name + "\n")) << harness.Failure();
      const SDump& title = harness.Dumps().back();
      ASSERT_TRUE(title.found);
      const float half[2] = {float(110.0 * title["scaleX"]), float(22.0 * title["scaleZ"])};
      int light = 0, dark = 0, sea = 0, all = 0;
      const SPicture picture(harness);
      for (float dx = -half[0]; dx <= half[0]; dx += 2.0f) {
        for (float dz = -half[1]; dz <= half[1]; dz += 2.0f) {
          uint32_t c = 0;
          if (!picture.At(Vec3(float(title["x"]) + dx, 0.0f, float(title["z"]) + dz), c)) continue;
          const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
          ++all;
          light += (r > 0xD8 && g > 0xD8 && b > 0xB8) ? 1 : 0;
          dark += (r + g + b < 0xC0) ? 1 : 0;
          sea += NearRgb(c, kSea) ? 1 : 0;
        }
      }
      ASSERT_GT(all, 200);
      EXPECT_GT(light, all / 20) << "letters " << light << " of " << all;
      EXPECT_LT(light, all / 2) << "a light bar " << light << " of " << all;
      EXPECT_GT(dark, all / 50) << "the rim " << dark << " of " << all;
      EXPECT_GT(sea, all / 4) << "sea between the letters " << sea << " of " << all;
    }
    OpenEveryLevel();
    CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
    for (int island = 1; island <= 3; ++island) {
      SCOPED_TRACE(island);
      char script[96];
      std::snprintf(script, sizeof script,
                    "0 startscene %d\n0 frames 30\n0 shot harness_maps_island%d_%s\n0 dump object A_VideoFlag\n", island,
                    island, tag.c_str());
      ASSERT_TRUE(harness.Run(script)) << harness.Failure();
      ASSERT_EQ(CSceneManager::Instance()->GetCurrentId(), island);
      // The flag's quad (64 by 40 at its scale) hides the point it stands on.
      const SDump& flag = harness.Dumps().back();
      auto underFlag = [&](const Vec3& p) {
        return std::fabs(p.x + 18.0 - flag["x"]) < 34.0 * flag["scaleX"] + 18.0 &&
               std::fabs(p.z - flag["z"]) < 22.0 * flag["scaleX"] + 9.0;
      };
      // Every point that has a level: twenty once the island has its twenty levels.
      int checked = 0;
      const SPicture picture(harness);
      for (int point = 1; point <= 20; ++point) {
        if (islands->GetLevelId(island, point - 1) <= 0) continue;
        char name[16];
        std::snprintf(name, sizeof name, "T_Level_%02d", point);
        zelgame::CTriangleObject3D* pick = Current()->GetRenderObject(moru_test::Wide(name));
        ASSERT_NE(pick, nullptr) << name;
        uint32_t pixel = 0;
        ASSERT_TRUE(picture.At(pick->GetPosition3D(), pixel)) << name;
        EXPECT_FALSE(NearRgb(pixel, kGround[island]) || NearRgb(pixel, kLagoon)) << name << " " << std::hex << pixel;
        ++checked;
        // The point over the island's decorations: its plate and base in their own colours.
        const Vec3 place = pick->GetPosition3D();
        if (underFlag(place)) continue;
        uint32_t plate = 0, base = 0;
        ASSERT_TRUE(picture.At(place + Vec3(0.0f, 0.0f, 9.0f), plate));
        EXPECT_TRUE(NearRgb(plate, kPlate)) << name << " plate " << std::hex << plate;
        ASSERT_TRUE(picture.At(place + Vec3(18.0f, 0.0f, 0.0f), base));
        EXPECT_TRUE(NearRgb(base, kBase)) << name << " base " << std::hex << base;
      }
      EXPECT_EQ(checked, islands->GetLevelCount(island));
      zelgame::CTriangleObject3D* site = Current()->GetRenderObject(L"T_Craft");
      ASSERT_NE(site, nullptr);
      int x = 0, y = 0;
      ASSERT_TRUE(PixelOf(harness, site->GetPosition3D(), x, y));
      EXPECT_FALSE(NearRgb(harness.PixelRgb(x, y), kGround[island])) << "the craft site " << std::hex
                                                                      << harness.PixelRgb(x, y);
      // A real click on the point among the decorations: the flag hops there and the level
      // start window opens.
      auto* map = dynamic_cast<CLocalMapScene*>(Current());
      ASSERT_NE(map, nullptr);
      const int point = kDecoratedPoint[island];
      char name[16];
      std::snprintf(name, sizeof name, "T_Level_%02d", point + 1);
      ASSERT_TRUE(ClickAt(harness, map->GetRenderObject(moru_test::Wide(name))->GetPosition3D()));
      EXPECT_EQ(map->GetTargetPoint(), point) << name;
      Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance();
      for (int i = 0; i < 200 && !CWindowStack::GetInstance()->Contains(start); ++i) ASSERT_TRUE(harness.Frame());
      EXPECT_TRUE(CWindowStack::GetInstance()->Contains(start)) << name << " target " << map->GetTargetPoint();
      EXPECT_EQ(map->GetCurrentPoint(), point);
      start->Hide();
      ASSERT_TRUE(harness.Run("0 frames 30\n")) << harness.Failure();
    }
    EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
  }
}

// A column of the last frame with no pixel drawn: the clear colour from top to bottom.
int BareColumns(const CHarness& harness) {
  int width = 0, height = 0;
  const std::vector<uint8_t> frame = harness.ReadBack(width, height);
  int bare = 0;
  for (int x = 0; x < width; ++x) {
    bool drawn = false;
    for (int y = 0; y < height && !drawn; ++y) {
      const uint8_t* p = &frame[(size_t(y) * size_t(width) + size_t(x)) * 4];
      drawn = p[0] != 0 || p[1] != 0 || p[2] != 0;
    }
    bare += drawn ? 0 : 1;
  }
  return bare;
}

// The world map dragged to each end of its view (far past it, twice), at both sizes: the view
// stops at its limits, the sea fills every column, the clouds stop at their own limits, and
// the island still to come is drawn at the right end.
// The world map as a new player first sees it at each size the display choice gives (a window of 1366 by 900, full
// screen at 1920 by 1080): each of the three islands lies whole in the view with its halo, its
// lock, its dark overlay and its title, and its picture shows at its left and right ends.
TEST(MapPicturesTest, TheThreeIslandsLieWholeInTheOpeningViewAtEverySize) {
  for (const SSize& size : kSizes) {
    SCOPED_TRACE(size.width);
    const std::string tag = std::to_string(size.width);
    CHarness harness("maps_whole_" + tag, OptionsOf(size));
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 40\n0 shot harness_maps_whole_" + tag + "\n"))
        << harness.Failure();
    CMovableScene* scene = Current();
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(scene->GetId(), 0);
    const auto& m = scene->GetView().world;
    const float w = render->GetOrthoFovX() / 2.0f, h = render->GetOrthoFovY() / 2.0f;
    const SPicture picture(harness);
    for (const char* island : {"Valley", "Floating_Island", "Musterious_Forest"}) {
      SCOPED_TRACE(island);
      const std::string name(island);
      for (const std::string& part : {name, name + "_sel", name + "_dis", name + "_Lock", "Tittle_" + name}) {
        auto* object = dynamic_cast<zelgame::CBaseGeometryObject*>(scene->GetObject(moru_test::Wide(part)));
        ASSERT_NE(object, nullptr) << part;
        const zelmath::AABBox3<float> box = object->GetAABBox(2);
        const float left = box.min.x * m.m00 + m.m30, right = box.max.x * m.m00 + m.m30;
        const float bottom = box.min.z * m.m22 + m.m32, top = box.max.z * m.m22 + m.m32;
        EXPECT_GE(left, -w) << part;
        EXPECT_LE(right, w) << part;
        EXPECT_GE(bottom, -h) << part;
        EXPECT_LE(top, h) << part;
      }
      // The island's ground at both ends of its middle row, inside its beach.
      auto* model = dynamic_cast<zelgame::CBaseGeometryObject*>(scene->GetObject(moru_test::Wide(name)));
      ASSERT_NE(model, nullptr);
      const zelmath::AABBox3<float> box = model->GetAABBox(2);
      const float z = (box.min.z + box.max.z) / 2.0f;
      for (const float x : {box.min.x + 12.0f, box.max.x - 12.0f}) {
        uint32_t pixel = 0;
        ASSERT_TRUE(picture.At(Vec3(x, 0.0f, z), pixel)) << x << " " << harness.LastShot();
        EXPECT_FALSE(NearRgb(pixel, kSea)) << x << " " << std::hex << pixel << " " << harness.LastShot();
      }
    }
  }
}

TEST(MapPicturesTest, DragsToTheWorldMapsLimitsLeaveNoBareColumn) {
  for (const SSize& size : kSizes) {
    SCOPED_TRACE(size.width);
    const std::string tag = std::to_string(size.width);
    CHarness harness("maps_drag_" + tag, OptionsOf(size));
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 40\n"))
        << harness.Failure();
    struct SDrag {
      const char* what;
      int fromX, fromY, toX, toY;
    };
    const SDrag drags[] = {{"right end", 1300, 450, 60, 450}, {"top right", 1300, 100, 60, 860},
                           {"left end", 60, 450, 1300, 450},  {"bottom left", 60, 860, 1300, 100}};
    for (const SDrag& drag : drags) {
      SCOPED_TRACE(drag.what);
      std::string script;
      for (int i = 0; i < 2; ++i) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "0 move %d %d\n0 frames 1\n0 down\n0 frames 1\n0 move %d %d\n0 frames 1\n0 move %d %d\n"
                      "0 frames 1\n0 up\n0 frames 2\n",
                      drag.fromX, drag.fromY, (drag.fromX + drag.toX) / 2, (drag.fromY + drag.toY) / 2, drag.toX,
                      drag.toY);
        script += line;
      }
      const std::string shot = std::string("harness_maps_drag_") + tag + "_" + (drag.toX < drag.fromX ? "r" : "l") +
                               (drag.toY == drag.fromY ? "" : "z");
      ASSERT_TRUE(harness.Run(script + "0 move 5 5\n0 frames 2\n0 dump scene\n0 shot " + shot + "\n"))
          << harness.Failure();
      const SDump& view = harness.Dumps().back();
      const double limit = drag.toX < drag.fromX ? view["lower30"] : view["upper30"];
      EXPECT_NEAR(view["world30"], limit, 1e-3) << view.Line();
      if (drag.toY != drag.fromY) {
        EXPECT_NEAR(view["world32"], drag.toY > drag.fromY ? view["lower32"] : view["upper32"], 1e-3) << view.Line();
        EXPECT_NEAR(view["cloud32"], drag.toY > drag.fromY ? view["cloudLower32"] : view["cloudUpper32"], 1e-3);
      }
      EXPECT_NEAR(view["cloud30"], drag.toX < drag.fromX ? view["cloudLower30"] : view["cloudUpper30"], 1e-3)
          << view.Line();
      EXPECT_EQ(BareColumns(harness), 0) << harness.LastShot();
      if (drag.toX < drag.fromX) {
        zelgame::CTriangleObject3D* soon = Current()->GetRenderObject(L"T_Coming_Soon");
        ASSERT_NE(soon, nullptr);
        int x = 0, y = 0;
        ASSERT_TRUE(PixelOf(harness, soon->GetPosition3D() + Vec3(0.0f, 0.0f, -40.0f), x, y));
        EXPECT_FALSE(NearRgb(harness.PixelRgb(x, y), kSea)) << "the island still to come";
      }
    }
    EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
  }
}

// A drag inside the limits moves the clouds 1.42 times as far in X and as far in Z; the view
// 768 units high (1920 by 1080) gives the map a Z range of 132 to drag in.
TEST(MapPicturesTest, TheCloudsFollowADragByTheParallax) {
  CHarness harness("maps_parallax", OptionsOf(kSizes[1]));
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // Centred on the first island at the upper ends of the offsets (X 341, Z 4); the drag goes
  // left and down.
  ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 40\n0 dump scene\n"
                          "0 move 700 300\n0 frames 1\n0 down\n0 frames 1\n0 move 600 350\n0 frames 1\n"
                          "0 move 500 400\n0 frames 1\n0 dump scene\n0 up\n0 frames 2\n0 dump scene\n"))
      << harness.Failure();
  const size_t n = harness.Dumps().size();
  const SDump& before = harness.Dumps()[n - 3];
  const SDump& during = harness.Dumps()[n - 2];
  const SDump& after = harness.Dumps()[n - 1];
  ASSERT_GT(before["upper32"] - before["lower32"], 100.0) << before.Line();
  const double dx = during["world30"] - before["world30"], dz = during["world32"] - before["world32"];
  ASSERT_LT(dx, -100.0) << during.Line();
  ASSERT_LT(dz, -30.0) << during.Line();
  ASSERT_GT(during["world32"], during["lower32"] + 1.0) << "inside the Z range";
  EXPECT_NEAR(during["cloud30"] - before["cloud30"], 1.42 * dx, 0.5) << during.Line();
  EXPECT_NEAR(during["cloud32"] - before["cloud32"], dz, 0.5) << during.Line();
  EXPECT_NEAR(after["cloud30"], during["cloud30"], 1e-3);
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

// Island 2 opened (its map unlocked, as the crafting window does, and the world map told): mid-way
// its track shows only where the reveal's cover has drawn back, then its lock springs open and
// its map is entered; with "wave" off the world map draws no surf round the first island.
TEST(MapPicturesTest, ATrackRevealedThroughItsMaskAndTheSurf) {
  CHarness harness("maps_reveal");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n0 startscene 1\n"
                          "0 frames 2\n0 console openall\n0 frames 1\n0 notify 2\n0 changescene 0\n0 frames 150\n"
                          "0 dump object A_Alfa_01\n"
                          "0 dump scene\n0 shot harness_maps_reveal\n"))
      << harness.Failure();
  const SDump& mask = harness.Dumps()[harness.Dumps().size() - 2];
  const SDump& scene = harness.Dumps().back();
  ASSERT_TRUE(mask.found);
  ASSERT_EQ(scene["opening"], 1.0) << scene.Line();
  ASSERT_EQ(scene["id"], 0.0);
  // The cover's left end: it draws back from the track's left end (-590) over its 260 units in
  // 6 s of its own time (3 s of the map's), here between the two islands (-520 to -390). The
  // track shows where the cover has drawn back, the sea where it still lies.
  ASSERT_GT(mask["time"], 2.8) << mask.Line();
  ASSERT_LT(mask["time"], 4.0) << mask.Line();
  const double end = -590.0 + 260.0 * mask["time"] / 6.0;
  const Vec3 track[2] = {Vec3(float(end - 30.0), 0.0f, 140.0f), Vec3(float(end + 30.0), 0.0f, 140.0f)};
  int x = 0, y = 0;
  ASSERT_TRUE(PixelOf(harness, track[0], x, y));
  EXPECT_TRUE(NearRgb(harness.PixelRgb(x, y), 0xC89050)) << "revealed " << std::hex << harness.PixelRgb(x, y);
  ASSERT_TRUE(PixelOf(harness, track[1], x, y));
  EXPECT_TRUE(NearRgb(harness.PixelRgb(x, y), kSea)) << "still covered " << std::hex << harness.PixelRgb(x, y);

  // The lock springs open: its body and shackle play once, and island 2's map is entered.
  std::string script;
  for (int i = 0; i < 200; ++i) script += "0 frames 1\n0 dump object A_Zamok01\n0 dump object A_ZamokDuga01\n";
  ASSERT_TRUE(harness.Run(script + "0 frames 90\n0 dump scene\n")) << harness.Failure();
  int body = 0, shackle = 0;
  for (const SDump& d : harness.Dumps()) {
    if (d.what == "object A_Zamok01" && d["state"] == 2.0) ++body;
    if (d.what == "object A_ZamokDuga01" && d["state"] == 2.0) ++shackle;
  }
  // 0.8 s each, advanced by the scene's update alone.
  EXPECT_NEAR(body, 48, 3);
  EXPECT_NEAR(shackle, 48, 3);
  EXPECT_EQ(harness.Dumps().back()["id"], 2.0) << harness.Dumps().back().Line();

  // The surf: island 1's rings about its place on the world map, gone with "wave" off.
  ASSERT_TRUE(harness.Run("0 frames 100\n0 changescene 0\n0 frames 200\n0 dump scene\n"))
      << harness.Failure();
  ASSERT_EQ(harness.Dumps().back()["id"], 0.0);
  auto surfPixels = [&]() {
    // The ring's foam is lighter than the sea and the beach: count it in a band round the lower
    // half of the island (its title stands above it).
    zelgame::CTriangleObject3D* pick = Current()->GetRenderObject(L"T_Valley");
    const SPicture picture(harness);
    int count = 0;
    for (int a = 183; a < 360; a += 3) {
      const float t = float(a) * 3.14159265f / 180.0f;
      for (float r = 0.9f; r <= 1.3f; r += 0.05f) {
        uint32_t c = 0;
        if (!picture.At(pick->GetPosition3D() + Vec3(143.0f * r * std::cos(t), 0.0f, 110.0f * r * std::sin(t)), c))
          continue;
        if (((c >> 16) & 0xFF) > 0x60 && (c & 0xFF) > 0xC0) ++count;
      }
    }
    return count;
  };
  // The rings swell and fade in their loops, each from a random delay: the foam is looked for
  // over a few seconds of them, a frame at a time, not in one chosen frame.
  int with = surfPixels(), waited = 0;
  for (; waited < 6 * 60 && with <= 20; ++waited) {
    ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
    with = surfPixels();
  }
  std::printf("surf: %d foam pixels, %d frames after the first look\n", with, waited);
  ASSERT_TRUE(harness.Run("0 shot harness_maps_surf\n0 console wave\n0 frames 2\n0 shot harness_maps_nosurf\n"))
      << harness.Failure();
  EXPECT_GT(with, 20) << "surf round the first island";
  EXPECT_EQ(surfPixels(), 0) << harness.LastShot();
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

}  // namespace
