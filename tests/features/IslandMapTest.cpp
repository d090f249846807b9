// Island 1's map in the running program on the starter pack: the flag's arrival from the world
// map, clicks with the real pointer on open and closed level points, the flag's hop, Escape, and
// the freeze while the found items window is up.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "features/IslandMapFixture.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"
#include "windows/CraftIco.h"
#include "windows/FoundItemWindow.h"
#include "windows/StartLevelWindow.h"

namespace {

using moru_harness::CIslandMapRun;
using moru_harness::SDump;
typedef zelmath::Vec3<float> Vec3;

const double kPi = 3.14159265358979;
const double kDt = 1.0 / 60.0;

bool StartWindowStacked() {
  return CWindowStack::GetInstance()->Contains(Interface::CStartLevelWindow::Instance());
}

TEST(IslandMapTest, TheFlagDropsOntoTheCurrentPointWhenEnteredFromTheWorldMap) {
  CIslandMapRun run("island_arrival");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  // Progress made since the map was last shown: nothing of it animates on an entry from the map.
  CPlayerManager* players = CPlayerManager::GetInstance();
  players->SetLevelOpen(2, true);
  players->GetCurrentPlayer().levels[0].stars = 2;
  ASSERT_TRUE(run.EnterFromWorldMap()) << run.harness.Failure();
  CLocalMapScene* map = CIslandMapRun::Map();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->GetFlag(), nullptr) << run.harness.Log();
  const Vec3 target = CIslandMapRun::PointPlace(0);

  // At the swap the flag stands 150 off in X and Z, unseen and five times its size; every frame
  // after follows the curve.
  std::vector<SDump> dumps{run.harness.DumpObject("A_VideoFlag")};
  for (int frame = 0; frame < 40; ++frame) {
    ASSERT_TRUE(run.harness.Frame());
    dumps.push_back(run.harness.DumpObject("A_VideoFlag"));
    // The sound the arrival asked for starts with the next frame's sound update.
    if (frame == 1) {
      EXPECT_EQ(run.harness.DumpSound("Stavitsya_lokatciya")["playing"], 1.0);
    }
    for (const SLevelPoint& point : map->GetPoints()) ASSERT_FALSE(point.IsAnimating()) << frame;
    EXPECT_EQ(map->GetTargetPoint(), -1);
  }
  EXPECT_EQ(dumps[0]["alpha"], 0.0) << dumps[0].Line();
  EXPECT_EQ(dumps[0]["scaleX"], 5.0);
  EXPECT_EQ(dumps[0]["x"], target.x + 150.0);
  EXPECT_EQ(dumps[0]["z"], target.z + 150.0);
  bool ended = false;
  for (size_t i = 0; i < dumps.size(); ++i) {
    const SDump& d = dumps[i];
    const double t = 2.0 * kDt * double(i);
    if (t >= 1.0) {
      ended = true;
      EXPECT_NEAR(d["x"], target.x, 1e-3) << d.Line();
      EXPECT_NEAR(d["z"], target.z, 1e-3) << d.Line();
      EXPECT_NEAR(d["alpha"], 1.0, 1e-5);
      EXPECT_NEAR(d["scaleX"], 1.0, 1e-5);
      EXPECT_NEAR(d["scaleZ"], 1.0, 1e-5);
      continue;
    }
    const double off = 150.0 * (1.0 - (1.0 - std::cos(t * kPi / 2.0)));
    EXPECT_NEAR(d["alpha"], t, 1e-3) << d.Line();
    EXPECT_NEAR(d["scaleX"], 5.0 - 4.0 * t, 4e-3) << d.Line();
    EXPECT_NEAR(d["scaleZ"], d["scaleX"], 1e-6);
    EXPECT_NEAR(d["x"], target.x + off, 0.05) << d.Line();
    EXPECT_NEAR(d["z"], target.z + off, 0.05) << d.Line();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(run.SoundCount(L"Stavitsya_lokatciya"), 1);
  EXPECT_EQ(run.SoundCount(L"Poyavlyaetsya_tochka_urovnya"), 0);
  EXPECT_EQ(run.SoundCount(L"Zvezda_1_na_karte"), 0);

  EXPECT_EQ(gCurrentGameState, kGameStateMaps);
  EXPECT_TRUE(map->GetPoints()[1].opened);
  EXPECT_EQ(map->GetPoints()[0].stars, 2);
  Interface::CCraftIco* icon = Interface::CCraftIco::Instance();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(icon));
  const zelgame::CTriangleObject3D* anchor = map->GetRenderObject(L"Marker_Craft_ico");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(icon->GetPosition3D(), anchor->GetPosition3D());
  EXPECT_EQ(run.harness.DumpWindow("CraftIco", "LblText").text, "0/5");
}

TEST(IslandMapTest, ClicksOpenTheStartWindowAtOnceOrAfterTheHop) {
  CIslandMapRun run("island_clicks");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  ASSERT_TRUE(run.EnterFromWorldMap()) << run.harness.Failure();
  ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
  CLocalMapScene* map = CIslandMapRun::Map();
  Interface::CStartLevelWindow* window = Interface::CStartLevelWindow::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(window, nullptr);

  // A closed point does nothing.
  ASSERT_TRUE(run.ClickAt(CIslandMapRun::PointPlace(1)));
  EXPECT_EQ(map->GetTargetPoint(), -1);
  EXPECT_FALSE(StartWindowStacked());
  EXPECT_EQ(map->GetWindowOpenings(), 0);

  // The current point: the window at once, out of its pick area, for this island.
  ASSERT_TRUE(run.ClickAt(CIslandMapRun::PointPlace(0)));
  EXPECT_TRUE(StartWindowStacked());
  EXPECT_EQ(window->GetIslandId(), 1);
  EXPECT_EQ(map->GetWindowOpenings(), 1);
  EXPECT_EQ(map->GetWindowStart(), CIslandMapRun::PointPlace(0));
  EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 0);
  window->Hide();

  // Level 2 opened, and a new entry from the world map: a click on it hops the flag there.
  ASSERT_TRUE(run.harness.Run("0 console openi\n0 frames 1\n0 changescene 0\n1.2 frames 1\n"));
  ASSERT_TRUE(run.EnterFromWorldMap());
  ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
  const Vec3 a = CIslandMapRun::PointPlace(0), b = CIslandMapRun::PointPlace(1);
  ASSERT_TRUE(run.ClickAt(b));
  EXPECT_EQ(map->GetTargetPoint(), 1);
  EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetCurrentLevelId(1), 2);
  double largest = 0.0;
  for (int frame = 0; frame < 40 && map->GetTargetPoint() == 1; ++frame) {
    EXPECT_FALSE(StartWindowStacked());
    const SDump d = run.harness.DumpObject("A_VideoFlag");
    const double t = (d["x"] - a.x) / (b.x - a.x);
    EXPECT_NEAR(d["z"], a.z + (b.z - a.z) * t, 0.05) << d.Line();
    EXPECT_NEAR(d["scaleX"], 1.0 + 0.4 * std::sin(kPi * t), 2e-3) << d.Line();
    largest = std::max(largest, d["scaleX"]);
    ASSERT_TRUE(run.harness.Frame());
  }
  EXPECT_NEAR(largest, 1.4, 0.01);
  EXPECT_EQ(map->GetTargetPoint(), -1);
  EXPECT_EQ(map->GetCurrentPoint(), 1);
  EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 1);
  const SDump landed = run.harness.DumpObject("A_VideoFlag");
  EXPECT_NEAR(landed["x"], b.x, 1e-3);
  EXPECT_NEAR(landed["scaleX"], 1.0, 1e-5);
  EXPECT_TRUE(StartWindowStacked());
  EXPECT_EQ(map->GetWindowOpenings(), 2);
  EXPECT_EQ(map->GetWindowStart(), b);
  EXPECT_EQ(CPlayerManager::GetInstance()->GetCurrentLevelIndex(), 1);
  window->Hide();

  // The found items window up: clicks, keys and point animations wait for it.
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  CWindowStack::GetInstance()->PushBottom(found);
  map->Points()[5].StartAppearing();
  const SDump before = run.harness.DumpObject("A_VideoFlag");
  ASSERT_TRUE(run.ClickAt(a));
  ASSERT_TRUE(run.harness.Run("0 key 27 down\n0 frames 1\n0 key 27 up\n0 frames 2\n"));
  EXPECT_FALSE(CSceneManager::Instance()->IsSwitching());
  EXPECT_EQ(map->GetTargetPoint(), -1);
  EXPECT_EQ(map->GetPoints()[5].time, 0.0f);
  EXPECT_EQ(run.harness.DumpObject("A_VideoFlag")["x"], before["x"]);
  // The found items window closes on its pop-up clock (0.3 s), then the map goes on.
  found->Hide();
  ASSERT_TRUE(run.harness.Run("0.4 frames 2\n"));
  EXPECT_GT(map->GetPoints()[5].time, 0.0f);

  // Releasing Escape goes back to the world map.
  ASSERT_TRUE(run.harness.Run("1 frames 1\n0 key 27 down\n0 frames 1\n0 key 27 up\n0 frames 1\n"));
  EXPECT_TRUE(CSceneManager::Instance()->IsSwitching());
  EXPECT_EQ(CSceneManager::Instance()->GetNextId(), 0);
}

}  // namespace
