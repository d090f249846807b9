// Island 1's map drawn by OpenGL in the running program (build/test-out/harness_island_map.png):
// levels 1 to 3 open with 3, 2 and 0 stars, the flag half-way through its arrival at about three
// times its size, and star 2 of level 2 flying in. The picture is read back: every open point
// shows its number and base at its pick area, closed points are not drawn, and the flag and the
// flying star stand where the scene places them.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "features/IslandMapFixture.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/LocalMapScene.h"

namespace {

using moru_harness::CIslandMapRun;
using moru_harness::NearRgb;
using moru_harness::SDump;
typedef zelmath::Vec3<float> Vec3;

// The pack's colours: the island, its lagoon in the middle, a point's number plate (read above its
// digits) and base, an earned star, a closed star's outline.
const uint32_t kIsland = 0xC08030, kLagoon = 0x2A78B8, kNumber = 0xF4F4F4, kBase = 0x2050C0, kStar = 0xFFD020,
               kOutline = 0x606060;

int PixelX(float x) { return int(std::lround(x + 683.0f)); }
int PixelY(float z) { return int(std::lround(450.0f - z)); }

TEST(IslandMapPictureTest, PointsFlagAndAFlyingStarStandWhereTheSceneHasThem) {
  CIslandMapRun run("island_picture");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
  const int stars[3] = {3, 2, 0};
  for (int i = 0; i < 3; ++i) {
    player.levels[i].open = true;
    player.levels[i].stars = stars[i];
  }
  // Entered as the start screen enters a scene, without the switch's fade: the previous scene
  // is the world map's, so the flag arrives.
  ASSERT_TRUE(run.harness.Run("0 startscene 1\n")) << run.harness.Failure();
  CLocalMapScene* map = CIslandMapRun::Map();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->GetView().world.m30, 0.0f);
  CIslandMapRun::HideDecorations();
  // The flag's clip decodes on its worker in real time: its first picture is waited for, so a
  // loaded machine cannot leave the flag unseen in the shot.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(run.harness.Run("0 dump video Flag_1\n")) << run.harness.Failure();
    if (run.harness.Dumps().back()["ready"] > 0.0 || run.harness.Dumps().back()["frame"] >= 0.0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Level 2 had shown one star: its second flies in.
  SLevelPoint& second = map->Points()[1];
  second.shownStars = 1;
  second.StartStarFlight();
  // 0.25 s into the arrival the flag is at scale 3.
  ASSERT_TRUE(run.harness.Run("0 frames 15\n0 dump object A_VideoFlag\n0 shot harness_island_map\n"))
      << run.harness.Failure();
  const SDump flag = run.harness.Dumps().back();
  EXPECT_NEAR(flag["scaleX"], 3.0, 0.1) << flag.Line();
  ASSERT_TRUE(second.starsFlying);
  const float starScale = second.slots[1].scale;

  // The flag's picture at its scale: its pole and pennant right of its point (units 28 to 64 right
  // of it, 30 above to 14 below), the rest of its 128 by 80 quad clear.
  const float fx = float(flag["x"]), fz = float(flag["z"]), fs = float(flag["scaleX"]);
  auto underFlag = [&](float x, float z) {
    return x > fx + 24.0f * fs && x < fx + 66.0f * fs && z > fz - 16.0f * fs && z < fz + 32.0f * fs;
  };
  for (int i = 0; i < 20; ++i) {
    const Vec3 p = CIslandMapRun::PointPlace(i);
    // Either read-back under the flag (the second row passes close above the first).
    if (underFlag(p.x, p.z) || underFlag(p.x + 18.0f, p.z)) continue;
    const uint32_t centre = run.harness.PixelRgb(PixelX(p.x), PixelY(p.z + 9.0f));
    const uint32_t base = run.harness.PixelRgb(PixelX(p.x + 18.0f), PixelY(p.z));
    if (i < 3) {
      EXPECT_TRUE(NearRgb(centre, kNumber)) << i << std::hex << " " << centre;
      EXPECT_TRUE(NearRgb(base, kBase)) << i << std::hex << " " << base;
      for (int k = 0; k < 3; ++k) {
        if ((i == 1 && k == 1) || underFlag(p.x - 30.0f + 30.0f * k, p.z + 40.0f)) continue;
        const uint32_t star = run.harness.PixelRgb(PixelX(p.x - 30.0f + 30.0f * k), PixelY(p.z + 40.0f));
        EXPECT_TRUE(NearRgb(star, k < stars[i] ? kStar : kOutline)) << i << " " << k << std::hex << " " << star;
      }
    } else {
      EXPECT_TRUE(NearRgb(centre, kIsland)) << i << std::hex << " " << centre;
      EXPECT_TRUE(NearRgb(base, kIsland)) << i << std::hex << " " << base;
    }
  }
  // The flying star, swollen about the point's centre, is drawn there and nowhere near the map's
  // origin.
  const Vec3 p = CIslandMapRun::PointPlace(1);
  EXPECT_GT(starScale, 1.0f);
  const uint32_t flying = run.harness.PixelRgb(PixelX(p.x), PixelY(p.z + 40.0f * starScale));
  EXPECT_FALSE(NearRgb(flying, kIsland)) << std::hex << flying;
  EXPECT_FALSE(NearRgb(flying, kOutline)) << std::hex << flying;
  EXPECT_TRUE(NearRgb(run.harness.PixelRgb(683, 450 - 40), kLagoon)) << "nothing at the origin";
  // The flag's pole stands right of its place, the island shows left of it, where its quad is
  // clear, and beyond its pennant.
  EXPECT_FALSE(NearRgb(run.harness.PixelRgb(PixelX(fx + 30.0f * fs), PixelY(fz + 10.0f * fs)), kIsland))
      << "the pole at " << fx << " " << fz;
  EXPECT_TRUE(NearRgb(run.harness.PixelRgb(PixelX(fx - 40.0f * fs), PixelY(fz - 10.0f * fs)), kIsland))
      << "left of the pole at " << fx << " " << fz;
  EXPECT_TRUE(NearRgb(run.harness.PixelRgb(PixelX(fx + 64.0f * fs + 12.0f), PixelY(fz + 40.0f * fs + 12.0f)), kIsland))
      << "beside the flag at " << fx << " " << fz;
}

}  // namespace
