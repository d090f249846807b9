// The progress played on entering island 1's map from a level: after a first win the won
// level's stars fly in one by one, the next point grows in, and after half a second of the
// level effect the flag hops there and the level start window opens; a second win hops nowhere;
// an opening position past the island's points is dropped; a craft step's found part is shown on
// one entry only.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "features/IslandMapFixture.h"
#include "interface/WindowStack.h"
#include "particles/ParticleEffect.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "windows/FinishLevelWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/StartLevelWindow.h"

namespace {

using moru_harness::CIslandMapRun;
// rand() / 32767 * 5 = 4.58: deck 4 of a level (the surf has no records in the starter pack).
const int kRandom = 30000;

bool StartWindowStacked() {
  return CWindowStack::GetInstance()->Contains(Interface::CStartLevelWindow::Instance());
}

// The level won by the developer word, then a real click on the finish window's play button
// ("LFW_Play") at its dumped place, which sets the opening position and switches to the island
// map; frames until the map is current.
bool WinAndPlayOn(CIslandMapRun& run, int level) {
  const std::string script = "0 console level " + std::to_string(level) + "\n0 frames 240\n0 console win\n";
  if (!run.harness.Run(script)) return false;
  Interface::CFinishLevelWindow* finish = Interface::CFinishLevelWindow::Instance();
  int frame = 0;
  for (; frame < 900 && !(finish->GetState() == Interface::CAnimatedWindow::kOpen && finish->AreStarsDone()); ++frame)
    if (!run.harness.Frame()) return false;
  if (frame == 900) return false;
  const moru_harness::SDump play = run.harness.DumpWindow("LevelFinish", "BtnPlay");
  if (!play.found || play["visible"] != 1.0) return false;
  char click[256];
  std::snprintf(click, sizeof click, "0 move %.1f %.1f\n0 frames 1\n0 move %.1f %.1f\n0 frames 2\n0 down\n0 frames 2\n0 up\n",
                683.0 + play["x"], 450.0 - play["z"] - 150.0, 683.0 + play["x"], 450.0 - play["z"]);
  if (!run.harness.Run(click)) return false;
  for (frame = 0; frame < 120; ++frame) {
    if (!run.harness.Frame()) return false;
    if (CSceneManager::Instance()->GetCurrentId() == 1) return true;
  }
  return false;
}

int FrameOf(const std::vector<std::pair<std::wstring, int>>& heard, const std::wstring& name) {
  for (const auto& h : heard)
    if (h.first == name) return h.second;
  return -1;
}

TEST(IslandMapProgressTest, AFirstWinFliesTheStarsOpensTheNextPointAndHopsThere) {
  moru_test::CScriptedRandom random({kRandom});
  CIslandMapRun run("island_progress");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  ASSERT_TRUE(run.EnterFromWorldMap()) << run.harness.Failure();
  ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
  CLocalMapScene* map = CIslandMapRun::Map();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->GetLevelEffect(), nullptr) << run.harness.Log();
  CPlayerManager* players = CPlayerManager::GetInstance();

  ASSERT_TRUE(WinAndPlayOn(run, 1)) << run.harness.Failure();
  const int32_t stars = players->GetLevelStars(1);
  ASSERT_GE(stars, 1);
  EXPECT_EQ(map->GetTargetPoint(), 1);
  EXPECT_FALSE(map->IsArrivalRunning()) << "no arrival from a level";
  // The level effect plays on point 2's number model.
  const zelgame::CStaticObject3D* number = map->GetPoints()[1].numberModel;
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(map->GetLevelEffect()->GetPosition3D(), number->GetPosition3D());

  std::vector<std::pair<std::wstring, int>> heard;
  int frame = 0, animationsEnded = -1, windowAt = -1;
  size_t seen = run.sounds.size();
  for (; frame < 60 * 8 && windowAt < 0; ++frame) {
    ASSERT_TRUE(run.harness.Frame());
    for (; seen < run.sounds.size(); ++seen) heard.push_back({run.sounds[seen], frame});
    bool animating = false;
    for (const SLevelPoint& p : map->GetPoints()) animating = animating || p.IsAnimating();
    if (animating) {
      EXPECT_EQ(map->GetHopTime(), 0.0f) << "the hop waits for the points";
      // One after the other: point 2 starts growing only once point 1's stars are in.
      if (map->GetPoints()[0].IsAnimating()) {
        EXPECT_EQ(map->GetPoints()[1].time, 0.0f);
      }
    } else if (animationsEnded < 0) {
      animationsEnded = frame;
    }
    if (StartWindowStacked()) windowAt = frame;
  }
  // The won level's stars one by one, then the point growing in, then the hop.
  ASSERT_EQ(int(heard.size()), stars + 2) << run.harness.Log();
  for (int k = 0; k < stars; ++k) EXPECT_EQ(heard[k].first, L"Zvezda_" + std::to_wstring(k + 1) + L"_na_karte");
  EXPECT_EQ(heard[stars].first, L"Poyavlyaetsya_tochka_urovnya");
  EXPECT_EQ(heard[stars + 1].first, L"Pereskakivaem_na_lokatciyu");
  const int hopAt = FrameOf(heard, L"Pereskakivaem_na_lokatciyu");
  // Half a second of the level effect (unless it ends first), then a hop of half a second.
  EXPECT_NEAR((hopAt - animationsEnded) / 60.0, 0.5, 2.5 / 60.0);
  EXPECT_NEAR((windowAt - hopAt) / 60.0, 0.5, 2.5 / 60.0);
  EXPECT_EQ(map->GetCurrentPoint(), 1);
  EXPECT_EQ(map->GetWindowStart(), CIslandMapRun::PointPlace(1));
  EXPECT_EQ(Interface::CStartLevelWindow::Instance()->GetIslandId(), 1);
  EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetOpeningPosition(), -1);
  EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetCurrentLevelId(1), 2);
  Interface::CStartLevelWindow::Instance()->Hide();

  // A second win of level 1, with one star taken back before: the new stars fly, no hop.
  players->GetCurrentPlayer().levels[0].stars = 1;
  map->Points()[0].SetProgress(1);
  const int openings = map->GetWindowOpenings();
  run.sounds.clear();
  ASSERT_TRUE(WinAndPlayOn(run, 1)) << run.harness.Failure();
  EXPECT_EQ(players->GetCurrentPlayer().levels[0].wins, 2);
  EXPECT_EQ(map->GetTargetPoint(), -1);
  ASSERT_TRUE(run.harness.Run("3 frames 1\n"));
  EXPECT_EQ(map->GetWindowOpenings(), openings);
  EXPECT_EQ(map->GetCurrentPoint(), 0);
  EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 0);
  EXPECT_EQ(run.SoundCount(L"Zvezda_1_na_karte"), 0);
  EXPECT_EQ(run.SoundCount(L"Zvezda_2_na_karte") + run.SoundCount(L"Zvezda_3_na_karte"),
            players->GetLevelStars(1) - 1);
}

TEST(IslandMapProgressTest, AnOpeningPositionPastThePointsIsDroppedAndAFoundPartShownOnce) {
  moru_test::CScriptedRandom random({kRandom});
  CIslandMapRun run("island_progress_edges");
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  islands->SetOpeningPosition(25);
  ASSERT_TRUE(run.EnterFromWorldMap()) << run.harness.Failure();
  CLocalMapScene* map = CIslandMapRun::Map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetTargetPoint(), 25) << "kept until the first update";
  ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
  EXPECT_EQ(map->GetTargetPoint(), -1);
  EXPECT_EQ(map->GetHopTime(), 0.0f);
  EXPECT_EQ(map->GetWindowOpenings(), 0);

  // Level 4 is a craft step: its first win shows the part on the next entry, and only then.
  Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  ASSERT_TRUE(run.harness.Run("0 console openi\n0 frames 1\n"));
  ASSERT_TRUE(WinAndPlayOn(run, 4)) << run.harness.Failure();
  EXPECT_EQ(found->GetArrangeCount(), 1);
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(found));
  EXPECT_TRUE(CPlayerManager::GetInstance()->GetCurrentPlayer().levels[3].craftStepGranted);
  found->Hide();
  ASSERT_TRUE(run.harness.Run("2 frames 1\n0 changescene 0\n1.2 frames 1\n"));
  ASSERT_TRUE(run.EnterFromWorldMap());
  EXPECT_EQ(found->GetArrangeCount(), 1);
  EXPECT_FALSE(CWindowStack::GetInstance()->Contains(found));
}

}  // namespace
