// Island 1's map from a damaged copy of the pack, one copy per case, in the running program
// (built with the sanitizers): what is missing is logged where it matters and skipped, the map
// goes on, and the progress in the player's save is left as it was.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "features/IslandMapFixture.h"
#include "harness/LevelPlay.h"
#include "interface/WindowStack.h"
#include "particles/ParticleEffect.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"
#include "windows/StartLevelWindow.h"

namespace {

using moru_harness::CIslandMapRun;
using moru_harness::NearRgb;
using moru_harness::SHarnessOptions;
typedef zelmath::Vec3<float> Vec3;

const uint32_t kIsland = 0xC08030;

std::string Pack(const std::string& file) {
  const std::string program = LANTERNFALL_PATH;
  return moru_test::ReadFile(program.substr(0, program.rfind('/')) + "/" + file);
}

// The built file without its lines that hold `text`.
std::string Without(const std::string& file, const std::string& text) {
  const std::string all = Pack(file);
  std::string out;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    end = end == std::string::npos ? all.size() : end + 1;
    const std::string line = all.substr(at, end - at);
    if (line.find(text) == std::string::npos) out += line;
    at = end;
  }
  return out;
}

// The built file without the lines from the first that holds `first` to the next that holds `last`.
std::string WithoutBlock(const std::string& file, const std::string& first, const std::string& last) {
  std::string all = Pack(file);
  const size_t begin = all.rfind('\n', all.find(first)) + 1;
  const size_t end = all.find('\n', all.find(last, begin)) + 1;
  return all.erase(begin, end - begin);
}

// The progress of the current player's save file: levels, items, craft counters (the place on
// the islands moves with the player).
std::string SavedProgress() {
  CPlayer saved;
  if (!moru_harness::ReadSavedPlayer(saved)) return "";
  std::string out;
  for (const SLevelProgress& l : saved.levels)
    out += std::to_string(l.stars) + "," + std::to_string(l.bestScore) + "," + std::to_string(l.wins) + "," +
           std::to_string(l.open) + "," + std::to_string(l.craftStepGranted) + ";";
  for (const auto& item : saved.items) out += std::to_string(item.first) + "=" + std::to_string(item.second) + ";";
  return out + std::to_string(saved.craftPartsFound) + "/" + std::to_string(saved.craftPartsPlaced) + "/" +
         std::to_string(saved.maxIslandId);
}

bool StartWindowStacked() {
  return CWindowStack::GetInstance()->Contains(Interface::CStartLevelWindow::Instance());
}

const char kScene[] = "Data/Scene/Island_1.xml";
const char kObjects[] = "Data/Scene/Island_1_anim.xml";

struct SBadCase {
  const char* name;
  std::function<SHarnessOptions()> options;
  int32_t openingPosition;  // set before the entry (-1: none)
  // After the entry from the world map and its arrival.
  std::function<void(CIslandMapRun&, CLocalMapScene&)> check;
};

void PrintTo(const SBadCase& c, std::ostream* os) { *os << c.name; }

class IslandMapBadDataTest : public ::testing::TestWithParam<SBadCase> {};

TEST_P(IslandMapBadDataTest, TheMapLogsSkipsAndLeavesTheSaveAlone) {
  const SBadCase& c = GetParam();
  CIslandMapRun run(std::string("island_bad_") + c.name, c.options());
  ASSERT_TRUE(run.Start()) << run.harness.Failure();
  ASSERT_TRUE(run.harness.Run("0 console openi\n0 frames 1\n"));
  CPlayerManager::GetInstance()->SaveCurrentPlayer();
  const std::string save = SavedProgress();
  ASSERT_FALSE(save.empty());
  CIslandsInfoManager::GetInstance()->SetOpeningPosition(c.openingPosition);
  ASSERT_TRUE(run.EnterFromWorldMap()) << run.harness.Failure();
  CLocalMapScene* map = CIslandMapRun::Map();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
  c.check(run, *map);
  CPlayerManager::GetInstance()->SaveCurrentPlayer();
  EXPECT_EQ(SavedProgress(), save);
}

const SBadCase kCases[] = {
    {"NoCraftHighlight",
     [] {
       SHarnessOptions o;
       o.written = {{kScene, Without(kScene, "\"craf_sel\"")}};
       return o;
     },
     -1,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       CIslandMapRun::HideDecorations();
       ASSERT_TRUE(run.harness.Run("0 frames 2\n0 shot harness_island_bad_no_craf_sel\n"));
       EXPECT_TRUE(map.GetPoints()[0].opened);
       for (int i : {0, 1, 6}) {
         const Vec3 p = CIslandMapRun::PointPlace(i);
         EXPECT_TRUE(NearRgb(run.harness.PixelRgb(int(p.x + 683.0f + 18.0f), int(450.0f - p.z)), kIsland)) << i;
       }
     }},
    {"NoPickAreaOfPoint7",
     [] {
       SHarnessOptions o;
       o.written = {{kScene, Without(kScene, "\"T_Level_07\"")}};
       return o;
     },
     6,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       // Half a second of the level effect on point 7, then the hop to 7: no flight; 7 becomes
       // current and the window opens from the origin.
       ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
       const std::string line = "Island map 1: level point 7 has no pick area";
       EXPECT_EQ(run.harness.LogCount(line), 1) << run.harness.Log();
       EXPECT_EQ(map.GetCurrentPoint(), 6);
       EXPECT_TRUE(StartWindowStacked());
       EXPECT_EQ(map.GetWindowStart(), Vec3());
       EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 0);
       ASSERT_NE(map.GetFlag(), nullptr);
       EXPECT_EQ(map.GetFlag()->GetPosition3D(), CIslandMapRun::PointPlace(0)) << "the flag stays";
       Interface::CStartLevelWindow::Instance()->Hide();
       // The hop from 7 to 8: the same, once the start window has closed (0.3 s).
       ASSERT_TRUE(run.harness.Run("0.4 frames 2\n"));
       ASSERT_TRUE(run.ClickAt(CIslandMapRun::PointPlace(7)));
       // The level effect still plays: the hop waits its half second first.
       EXPECT_EQ(map.GetTargetPoint(), 7);
       ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
       EXPECT_EQ(run.harness.LogCount(line), 2);
       EXPECT_EQ(map.GetCurrentPoint(), 7);
       EXPECT_EQ(map.GetWindowOpenings(), 2);
       EXPECT_EQ(map.GetWindowStart(), Vec3());
       EXPECT_EQ(map.GetFlag()->GetPosition3D(), CIslandMapRun::PointPlace(0));
       EXPECT_EQ(CIslandsInfoManager::GetInstance()->GetCurrentLevelId(1), 8);
     }},
    {"NoNumberModelOfPoint7",
     [] {
       SHarnessOptions o;
       o.written = {{kScene, Without(kScene, "\"Level_07\"")}};
       return o;
     },
     6,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       EXPECT_EQ(run.harness.LogCount("Island map 1: level point 7 has no number model"), 1) << run.harness.Log();
       ASSERT_NE(map.GetLevelEffect(), nullptr);
       EXPECT_EQ(map.GetLevelEffect()->GetLiveCount(), 0) << "no level effect started";
       // The hop goes on between pick areas that exist.
       ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
       EXPECT_EQ(map.GetCurrentPoint(), 6);
       EXPECT_EQ(map.GetWindowStart(), CIslandMapRun::PointPlace(6));
       EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 1);
     }},
    {"NoFlag",
     [] {
       SHarnessOptions o;
       o.written = {{kScene, Without(kScene, "\"A_VideoFlag\"")}, {kObjects, WithoutBlock(kObjects, "\"A_VideoFlag\"", "</Object>")}};
       return o;
     },
     -1,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       EXPECT_EQ(map.GetFlag(), nullptr);
       EXPECT_FALSE(map.IsArrivalRunning());
       EXPECT_EQ(run.SoundCount(L"Stavitsya_lokatciya"), 0);
       // A click hops to point 2 without a flag to move, and the window opens out of it.
       ASSERT_TRUE(run.ClickAt(CIslandMapRun::PointPlace(1)));
       ASSERT_TRUE(run.harness.Run("0.6 frames 1\n"));
       EXPECT_EQ(map.GetCurrentPoint(), 1);
       EXPECT_TRUE(StartWindowStacked());
       EXPECT_EQ(map.GetWindowStart(), CIslandMapRun::PointPlace(1));
     }},
    {"NoLevelEffect",
     [] {
       SHarnessOptions o;
       o.removed = {"Data/Particles/Zadezuved_Map_Level/SettingsParticleEffect.xml"};
       return o;
     },
     1,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       EXPECT_EQ(map.GetLevelEffect(), nullptr);
       EXPECT_GT(run.harness.LogCount("load level effect"), 0);
       // The hop started as soon as the arrival ended (0.5 s), and takes 0.5 s.
       EXPECT_EQ(run.SoundCount(L"Pereskakivaem_na_lokatciyu"), 1);
       EXPECT_GT(map.GetHopTime(), 0.0f);
       ASSERT_TRUE(run.harness.Run("0.5 frames 1\n"));
       EXPECT_EQ(map.GetCurrentPoint(), 1);
       EXPECT_TRUE(StartWindowStacked());
     }},
    {"WaterWord",
     [] {
       SHarnessOptions o;
       std::string scene = Pack(kScene);
       const std::string at = "    <Object NameModel=\"Background\"/>\n";
       scene.replace(scene.find(at), at.size(),
                     at + "    <Object NameModel=\"A_WaterOverlay_01\"/>\n    <Object NameModel=\"A_WaterOverlay_02\"/>\n");
       o.written = {{kScene, scene}};
       return o;
     },
     -1,
     [](CIslandMapRun& run, CLocalMapScene& map) {
       auto listed = [&map](const wchar_t* name) {
         for (const auto& entry : map.GetRenderList())
           if (entry.second.name == name) return true;
         return false;
       };
       ASSERT_TRUE(listed(L"A_WaterOverlay_01"));
       ASSERT_TRUE(listed(L"A_WaterOverlay_02"));
       ASSERT_TRUE(run.harness.Run("0 console WATER\n0 frames 2\n"));
       EXPECT_FALSE(listed(L"A_WaterOverlay_01"));
       EXPECT_FALSE(listed(L"A_WaterOverlay_02"));
       EXPECT_TRUE(listed(L"Background"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, IslandMapBadDataTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SBadCase>& info) { return std::string(info.param.name); });

}  // namespace
