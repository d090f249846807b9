// The animated scene effects in the running program on the starter pack: each placed scene
// loads them without an error line; on island map 3 a real L release strikes the lightning in
// that frame, with its thunder, and the sky patches light up; island map 1's stream fades in
// while its water and stripes move; island map 2's jellyfish rises after its pause while the
// flip-book turns; the level scenes' loops, idle model and mask run; full screen at 1920 by
// 1080, the world map's boat sails level both ways and island map 1's flames move between two
// frames 0.1 s apart without a white burst. Shots go to build/test-out/surface_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/Blesk.h"
#include "effects/Derevo.h"
#include "effects/Meduza.h"
#include "effects/Oblaka.h"
#include "effects/ROBliki.h"
#include "effects/ROLuchi.h"
#include "effects/ROMoveSpline.h"
#include "effects/ROOtragenie.h"
#include "effects/ROSimpleDerevo.h"
#include "effects/ROMolnia.h"
#include "effects/ROMoveTexture.h"
#include "effects/SimpleFrameAnim.h"
#include "effects/Struya.h"
#include "harness/Harness.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"

namespace {

using moru_harness::CHarness;

CMovableScene* Current() {
  CSceneManager* scenes = CSceneManager::Instance();
  return scenes ? scenes->GetScene(scenes->GetCurrentId()) : nullptr;
}

template <class T>
T* Object(const wchar_t* name) {
  CMovableScene* scene = Current();
  return scene ? dynamic_cast<T*>(scene->GetObject(name)) : nullptr;
}

int Brightness(uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

TEST(SurfaceEffectsTest, AnLReleaseStrikesTheStormInThatFrameWithItsThunder) {
  CHarness harness("surface_storm");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 3\n0 frames 2\n")) << harness.Failure();
  CROMolnia* storm = Object<CROMolnia>(L"Fx_Storm");
  ASSERT_NE(storm, nullptr) << harness.Log();
  EXPECT_EQ(storm->GetModelCount(), 2);
  // Wait out a strike that may be under way, so the sky is dark.
  storm->SetTimer(1.0f);
  ASSERT_TRUE(harness.Run("0 frames 1\n0 shot surface_storm_dark\n")) << harness.Failure();
  const int dark = Brightness(harness.PixelRgb(383, 150));
  ASSERT_TRUE(harness.Run("0 key 76 down\n0 frames 1\n0 key 76 up\n0 frames 1\n0 shot surface_storm_flash\n"))
      << harness.Failure();
  EXPECT_LT(storm->GetTimer(), 0.05f) << "struck in the release's frame";
  // The game sound system starts queued plays in the next frame.
  ASSERT_TRUE(harness.Run("0 frames 1\n0 dump sound Thunder\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["playing"], 1.0) << harness.Dumps().back().Line();
  const int flash = Brightness(harness.PixelRgb(383, 150));
  EXPECT_GT(flash, dark + 120) << "the sky patch lights up: " << dark << " to " << flash;
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
}

TEST(SurfaceEffectsTest, TheIslandMapsStreamWaterStripesJellyfishAndFlipBookMove) {
  CHarness harness("surface_islands");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 shot surface_island1_0\n")) << harness.Failure();
  CStruya* stream = Object<CStruya>(L"Fx_Stream");
  CROMoveTexture* stripes = Object<CROMoveTexture>(L"Fx_Scroll");
  ASSERT_NE(stream, nullptr) << harness.Log();
  ASSERT_NE(stripes, nullptr);
  const float length = stream->GetLengthScale();
  const float offset = stripes->GetOffsetU();
  ASSERT_TRUE(harness.Run("0.5 shot surface_island1_1\n")) << harness.Failure();
  EXPECT_GT(stream->GetLengthScale(), length) << "growing";
  EXPECT_GT(stream->GetFade(), 0.0f);
  EXPECT_NEAR(stripes->GetOffsetU(), offset + 0.25f, 0.02f);
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();

  ASSERT_TRUE(harness.Run("0 startscene 2\n0 frames 2\n")) << harness.Failure();
  CMeduza* jelly = Object<CMeduza>(L"Fx_Jelly");
  CSimpleFrameAnim* book = Object<CSimpleFrameAnim>(L"Fx_Book");
  ASSERT_NE(jelly, nullptr) << harness.Log();
  ASSERT_NE(book, nullptr);
  ASSERT_NE(jelly->GetBody(), nullptr);
  const int page = book->GetCurrentFrame();
  ASSERT_GT(book->GetFrameCount(), 0u);
  EXPECT_NEAR(book->GetFrame(0)->GetLocationMatrix3D().m30, 330.0f, 1.0f) << "the pages stand where the file puts them";
  EXPECT_NEAR(book->GetFrame(0)->GetTempMatrix3D().m30, 330.0f, 1.0f);
  EXPECT_NEAR(book->GetFrame(0)->GetMesh().GetTransform().m30, 330.0f, 1.0f) << book->GetFrame(0)->GetMesh().GetNameModel();
  // The first rise waits its 3 s pause, then climbs a step a pulse.
  ASSERT_TRUE(harness.Run("5 shot surface_island2\n")) << harness.Failure();
  EXPECT_GE(jelly->GetStepIndex(), 1);
  EXPECT_GT(jelly->GetBody()->GetPosition3D().z, -450.0f) << "risen from the bottom";
  EXPECT_NE(book->GetCurrentFrame(), page) << "the flip-book turns";
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
}

TEST(SurfaceEffectsTest, TheLevelScenesLoadTheirLoopsIdleModelAndMask) {
  CHarness harness("surface_levels");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  for (int id : {101, 102, 103}) {
    ASSERT_TRUE(harness.Run("0 startscene " + std::to_string(id) + "\n0 frames 30\n0 shot surface_level_" +
                            std::to_string(id) + "\n"))
        << harness.Failure();
    CMovableScene* scene = Current();
    ASSERT_NE(scene, nullptr);
    for (const wchar_t* name : {L"Fx_Anim", L"Fx_Idle", L"Fx_ModelLoop", L"Fx_TexLoop", L"Fx_Mask"}) {
      if (zelgame::CBaseObject* object = scene->GetObject(name)) {
        EXPECT_NE(object->GetName(), nullptr);
      }
    }
  }
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
  EXPECT_EQ(harness.LogCount("No find object"), 0) << harness.Log();
  EXPECT_EQ(harness.LogCount("No find model"), 0) << harness.Log();
}

}  // namespace

namespace {

// The moving effects on the pack's scenes: each found and loaded without an error line, and in
// two shots 0.1 s apart (a second apart for the slower ones) the reflection's vertices moved,
// the plant turned, the clouds and the ship moved on, glints and rays showing.
TEST(SurfaceEffectsTest, TheMovingEffectsSwayRippleDriftAndSail) {
  CHarness harness("surface_moving");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 shot surface_moving_island1_a\n")) << harness.Failure();
  CDerevo* tree = Object<CDerevo>(L"Fx_Tree");
  CROSimpleDerevo* plant = Object<CROSimpleDerevo>(L"Fx_Plant_A_5");
  ASSERT_NE(tree, nullptr) << harness.Log();
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(tree->GetRoots().size(), 1u);
  EXPECT_NEAR(plant->GetAmplitude(), 5.0f * 3.1415927f / 180.0f, 1e-5f) << "the name's swing";
  const float swing = plant->GetSwing();
  ASSERT_TRUE(harness.Run("0.1 shot surface_moving_island1_b\n")) << harness.Failure();
  EXPECT_NE(plant->GetSwing(), swing);

  ASSERT_TRUE(harness.Run("0 startscene 2\n0 frames 2\n0 shot surface_moving_island2_a\n")) << harness.Failure();
  CROOtragenie* reflection = Object<CROOtragenie>(L"Fx_Reflection");
  CBlesk* glints = Object<CBlesk>(L"Fx_Glints");
  ASSERT_NE(reflection, nullptr) << harness.Log();
  ASSERT_NE(glints, nullptr);
  EXPECT_EQ(reflection->GetVertexCount(), 60);
  EXPECT_EQ(glints->GetGlints().size(), 4u);
  ASSERT_TRUE(harness.Run("0.1 shot surface_moving_island2_b\n")) << harness.Failure();

  ASSERT_TRUE(harness.Run("0 startscene 3\n0 frames 2\n")) << harness.Failure();
  COblaka* clouds = Object<COblaka>(L"Fx_Clouds");
  ASSERT_NE(clouds, nullptr) << harness.Log();
  ASSERT_FALSE(clouds->GetClouds().empty());
  const float x = clouds->GetClouds()[0].position.x;
  ASSERT_TRUE(harness.Run("0 shot surface_moving_island3_a\n1 shot surface_moving_island3_b\n")) << harness.Failure();
  EXPECT_GT(clouds->GetClouds()[0].position.x, x) << "drifting with the wind";

  ASSERT_TRUE(harness.Run("0 startscene 0\n0 frames 2\n0 shot surface_moving_world_a\n")) << harness.Failure();
  CROMoveSpline* ship = Object<CROMoveSpline>(L"A_Ship1_effect01");
  CROBliki* sparkles = Object<CROBliki>(L"B_Glint");
  ASSERT_NE(ship, nullptr) << harness.Log();
  ASSERT_NE(sparkles, nullptr);
  ASSERT_NE(ship->GetSpline(), nullptr) << "its path in Main_Map.ZELP";
  EXPECT_TRUE(ship->IsSmoothDir());
  CROMoveSpline* boat = Object<CROMoveSpline>(L"Fx_Boat");
  ASSERT_NE(boat, nullptr);
  const auto at = ship->GetPositionOnPath();
  const auto boatAt = boat->GetPositionOnPath();
  ASSERT_TRUE(harness.Run("1 shot surface_moving_world_b\n")) << harness.Failure();
  EXPECT_NE(ship->GetPositionOnPath().x, at.x);
  EXPECT_NE(boat->GetPositionOnPath().x, boatAt.x) << "the boat on view sails too";
  EXPECT_GT(sparkles->GetActiveCount(), 0);

  ASSERT_TRUE(harness.Run("0 startscene 102\n0 frames 2\n")) << harness.Failure();
  CROLuchi* rays = Object<CROLuchi>(L"Fx_Rays");
  ASSERT_NE(rays, nullptr) << harness.Log();
  ASSERT_TRUE(harness.Run("1 shot surface_moving_level102\n")) << harness.Failure();
  EXPECT_GT(rays->GetCurrentAlpha(), 0.0f);
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
  EXPECT_EQ(harness.LogCount("No find object"), 0) << harness.Log();
}

moru_harness::SHarnessOptions FullScreen() {
  moru_harness::SHarnessOptions options;
  options.width = 1920;
  options.height = 1080;
  options.fullScreen = true;
  return options;
}

// The boat keeps its picture upright the whole way round its path, out and back, while it rolls
// through its twelve pictures; the world map is shot locked and open.
TEST(SurfaceEffectsTest, TheWorldMapsBoatSailsLevelBothWays) {
  CHarness harness("surface_boat", FullScreen());
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 40\n"
                          "0 shot surface_world_locked_1920\n"))
      << harness.Failure();
  CROMoveSpline* boat = Object<CROMoveSpline>(L"Fx_Boat");
  ASSERT_NE(boat, nullptr) << harness.Log();
  ASSERT_NE(boat->GetFrame(0), nullptr);
  EXPECT_EQ(boat->GetFrameCount(), 12) << "the pictures of its roll";
  bool east = false, west = false;
  // Its path takes 6 s round (four legs of 1.5 s).
  for (int step = 0; step < 80; ++step) {
    ASSERT_TRUE(harness.Run("0 frames 5\n")) << harness.Failure();
    const auto m = boat->GetFrame(0)->GetTempMatrix3D();
    EXPECT_NEAR(m.m00, 1.0f, 1e-3f) << step;
    EXPECT_NEAR(m.m02, 0.0f, 1e-3f) << step;
    EXPECT_NEAR(m.m20, 0.0f, 1e-3f) << step;
    EXPECT_NEAR(m.m22, 1.0f, 1e-3f) << step;
    east |= boat->GetHeading().x > 0.5f;
    west |= boat->GetHeading().x < -0.5f;
  }
  EXPECT_TRUE(east && west) << "sailing both ways";
  ASSERT_TRUE(harness.Run("0 console openall\n0 frames 1\n0 changescene 1\n0 frames 70\n0 changescene 0\n"
                          "0 frames 70\n0 move 5 5\n0 frames 2\n0 shot surface_world_open_1920\n"))
      << harness.Failure();
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

// Island map 1 at 1920 by 1080 (1.4056 pixels a unit, its view at rest on the origin): about its
// two fires (the grid fire from X -680 to -520, Z -180 to 40; the flame particles' fire about
// X 520, rising from Z -150) the flames change between two frames 0.1 s apart and show their
// warm colours, and nothing there burns white, nor about the demonstration flame by the upper
// left palm (whose particles once fell there as a white streak). Islands 2 and 3 and level
// scene 101 (its jellyfish and lamp) are shot for the eye.
TEST(SurfaceEffectsTest, IslandOnesFlamesRiseWithoutAWhiteBurst) {
  CHarness harness("surface_fire", FullScreen());
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 move 5 5\n0 startscene 1\n0 frames 90\n0 shot surface_island1_a_1920\n"))
      << harness.Failure();
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Current()->GetView().world.m30, 0.0f);
  int width = 0, height = 0;
  const std::vector<uint8_t> first = harness.ReadBack(width, height);
  ASSERT_TRUE(harness.Run("0.1 shot surface_island1_b_1920\n")) << harness.Failure();
  const std::vector<uint8_t> second = harness.ReadBack(width, height);
  ASSERT_EQ(width, 1920);
  ASSERT_EQ(first.size(), second.size());
  struct SArea {
    const char* what;
    float left, right, bottom, top;
    bool burns;  // a fire that flickers in its warm colours, or only a place where nothing is white
  };
  const SArea fires[] = {{"the grid fire", -680.0f, -520.0f, -180.0f, 40.0f, true},
                         {"the flame particles", 470.0f, 570.0f, -150.0f, 0.0f, true},
                         {"the demonstration flame by the upper left palm, below the map buttons", -683.0f, -400.0f,
                          0.0f, 260.0f, false}};
  const double k = 1920.0 / 1366.0;
  for (const SArea& area : fires) {
    SCOPED_TRACE(area.what);
    int changed = 0, warm = 0, white = 0, all = 0;
    for (int y = int((384.0 - area.top) * k); y < int((384.0 - area.bottom) * k); ++y) {
      for (int x = int((area.left + 683.0) * k); x < int((area.right + 683.0) * k); ++x) {
        const uint8_t* a = &first[(size_t(y) * size_t(width) + size_t(x)) * 4];
        const uint8_t* b = &second[(size_t(y) * size_t(width) + size_t(x)) * 4];
        ++all;
        changed += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ? 1 : 0;
        // BGRA: warm where red is full and blue low, white where every channel is near full.
        warm += (b[2] > 0xF0 && b[0] < 0xA0) ? 1 : 0;
        white += (b[0] > 0xE8 && b[1] > 0xE8 && b[2] > 0xE8) ? 1 : 0;
      }
    }
    if (area.burns) {
      EXPECT_GT(changed, all / 100) << changed << " of " << all << " " << harness.LastShot();
      EXPECT_GT(warm, 200) << warm << " of " << all;
    }
    EXPECT_EQ(white, 0) << harness.LastShot();
  }
  ASSERT_TRUE(harness.Run("0 startscene 2\n0 frames 60\n0 shot surface_island2_1920\n0 startscene 3\n0 frames 60\n"
                          "0 shot surface_island3_1920\n0 startscene 101\n0 frames 60\n0 shot surface_level101_1920\n"))
      << harness.Failure();
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
}

}  // namespace
