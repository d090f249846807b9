// The world map in the running program: islands lit under the real pointer and entered by a
// release, locked ones shaking their locks, the view on entering, clouds with parallax, the
// opening of a new island with its craft voyage and the final voyage. The starter map's start
// view is centred on world (-341, 62): Valley lies at design (374, 362), Floating_Island at
// (754, 382) and Musterious_Forest at (1249, 542).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "scenes/SceneManager.h"
#include "windows/CraftIco.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const double kFrame = 1.0 / 60.0;

std::vector<SDump> DumpsOf(const CHarness& harness, const std::string& what) {
  std::vector<SDump> out;
  for (const SDump& dump : harness.Dumps()) {
    if (dump.what == what) out.push_back(dump);
  }
  return out;
}

// N frames with a dump of each WHAT after every one.
std::string EveryFrame(int frames, const std::vector<std::string>& what) {
  std::string script;
  for (int i = 0; i < frames; ++i) {
    script += "0 frames 1\n";
    for (const std::string& w : what) script += "0 dump " + w + "\n";
  }
  return script;
}

TEST(WorldMapTest, AnOpenIslandLightsUnderThePointerAndARelease) {
  CHarness harness("worldmap_hover");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n"
                          "0 dump object Valley_sel\n"
                          "0 move 374 362\n" + EveryFrame(15, {"object Valley_sel"}) +
                          "0 move 60 60\n" + EveryFrame(30, {"object Valley_sel"})))
      << harness.Failure();
  std::vector<SDump> sel = DumpsOf(harness, "object Valley_sel");
  ASSERT_EQ(sel.size(), 46u);
  ASSERT_TRUE(sel[0].found);
  EXPECT_EQ(sel[0]["alpha"], 0.0);
  // 4 a second up: 1 after 0.25 s (15 frames), not before.
  EXPECT_LT(sel[13]["alpha"], 1.0);
  EXPECT_NEAR(sel[15]["alpha"], 1.0, 1e-5) << sel[15].Line();
  // 2 a second down: 0 after 0.5 s.
  EXPECT_GT(sel[15 + 28]["alpha"], 0.0);
  EXPECT_NEAR(sel[15 + 30]["alpha"], 0.0, 1e-5) << sel[45].Line();

  // A release on it: the switch to its island map with the sound, and a zoom towards it that
  // the clouds follow by the parallax.
  ASSERT_TRUE(harness.Run("0 frames 40\n0 move 374 362\n0 frames 2\n0 down\n0 frames 1\n0 up\n0 frames 1\n"
                          "0 dump scene\n" + EveryFrame(20, {"scene", "sound Perehodim_s_karty_1"})))
      << harness.Failure();
  const std::vector<SDump> scenes = DumpsOf(harness, "scene");
  ASSERT_EQ(scenes.size(), 21u);
  EXPECT_EQ(scenes[0]["next"], 1.0) << scenes[0].Line();
  EXPECT_EQ(scenes[0]["switching"], 1.0);
  EXPECT_NEAR(scenes[0]["zoomTarget"], 1.2, 1e-5);
  const std::vector<SDump> sound = DumpsOf(harness, "sound Perehodim_s_karty_1");
  EXPECT_TRUE(std::any_of(sound.begin(), sound.begin() + 3, [](const SDump& d) { return d["playing"] == 1.0; }));
  double last = 1.0;
  for (const SDump& s : scenes) {
    if (s["id"] != 0.0) break;
    const double zoom = s["world00"];
    EXPECT_GE(zoom, last - 1e-6);
    EXPECT_LE(zoom, 1.2 + 1e-5);
    // The clouds' zoom at the same progress: 1 + 0.704 p while the map's is 1 + 0.2 p.
    EXPECT_NEAR((s["cloud00"] - 1.0) / 0.704, (zoom - 1.0) / 0.2, 1e-3) << s.Line();
    last = zoom;
  }
  EXPECT_GT(last, 1.1) << "the map zooms in while the fade runs";
  ASSERT_TRUE(harness.Run("0 frames 40\n0 dump scene\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["id"], 1.0);
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

TEST(WorldMapTest, ALockedIslandShakesItsLockAndStays) {
  CHarness harness("worldmap_lock");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n"
                          "0 dump object Floating_Island_Lock\n"
                          "0 move 754 382\n0 frames 2\n0 down\n0 frames 1\n0 up\n0 frames 1\n" +
                          EveryFrame(40, {"object Floating_Island_Lock", "scene", "sound Zamochek_1"})))
      << harness.Failure();
  const std::vector<SDump> lock = DumpsOf(harness, "object Floating_Island_Lock");
  const std::vector<SDump> sound = DumpsOf(harness, "sound Zamochek_1");
  ASSERT_EQ(lock.size(), 41u);
  ASSERT_EQ(sound.size(), 40u);
  ASSERT_TRUE(lock[0].found);
  EXPECT_EQ(lock[0]["visible"], 1.0) << "island 2 is locked for a new player";
  EXPECT_EQ(lock[0]["render2D"], 1.0);
  EXPECT_TRUE(std::any_of(sound.begin(), sound.begin() + 3, [](const SDump& d) { return d["playing"] == 1.0; }));
  double peak = 0.0;
  for (size_t i = 1; i < lock.size(); ++i) peak = std::max(peak, std::fabs(lock[i]["angleY"]));
  // Three swings of pi/14 (about 0.224), seen at two steps of 1/60 s a frame.
  EXPECT_LE(peak, 3.14159265 / 14.0 + 1e-6);
  EXPECT_GT(peak, 0.95 * 3.14159265 / 14.0);
  // Drawn in 3D while it shakes; two steps a frame, so about half a second in all.
  EXPECT_EQ(lock[5]["render2D"], 0.0);
  const SDump& after = lock.back();
  EXPECT_EQ(after["angleY"], 0.0) << after.Line();
  EXPECT_EQ(after["scaleX"], 1.0);
  EXPECT_EQ(after["render2D"], 1.0);
  auto ended = std::find_if(lock.begin() + 1, lock.end(), [](const SDump& d) { return d["render2D"] == 1.0; });
  ASSERT_NE(ended, lock.end());
  EXPECT_NEAR((ended - lock.begin()) * kFrame, 0.5, 0.05);
  for (const SDump& s : DumpsOf(harness, "scene")) {
    EXPECT_EQ(s["switching"], 0.0);
    EXPECT_EQ(s["id"], 0.0);
  }
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

// The view on each entry, in the order the rows run on one program: a new player, a returning
// one from a zoomed-in map (back to 1.0 about the island clicked), one entering at zoom 1
// (centred on the island at once, within the offset range), and a change of view.
TEST(WorldMapTest, TheViewOnEnteringAndAfterAChangeOfView) {
  const double kAny = std::nan("");
  struct SRow {
    const char* what;
    std::string script;
    double zoom, offsetX, offsetZ, zoomTarget;
  };
  // The start view: offset X 1024 - 683 = 341, offset Z -512 + 450 = 388 - 450 = -62.
  const SRow rows[] = {
      {"a new player", "0 startscene 0\n0 frames 2\n", 1.0, 341.0, -62.0, -1.0},
      // Floating_Island opened by the console, clicked (zoom towards 1.2), entered; then the map
      // again: the zoom runs back to 1.0 (the scene manager passes 1.5 x the frame time).
      {"a returning player from a zoom",
       "0 console tutor\n0 frames 1\n0 console openall\n0 frames 2\n0 move 754 382\n0 frames 2\n0 down\n0 frames 1\n0 up\n"
       "0 frames 70\n0 changescene 0\n0 frames 31\n",
       kAny, kAny, kAny, 1.0},
      // About the island: its screen place (-270 x zoom + offset) stays, 71 at 1.16 and 384.2.
      {"the zoom has ended", "0 frames 45\n", 1.0, 71.0 + 270.0, -62.0, -1.0},
      // Entered again at zoom 1: centred on Floating_Island (-270, 130) at once, Z held.
      {"a returning player at zoom 1", "0 changescene 2\n0 frames 70\n0 changescene 0\n0 frames 31\n", 1.0, 270.0,
       -62.0, 0.0},
  };
  CHarness harness("worldmap_view");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    if (std::string(row.what) == "a returning player from a zoom") {
      // The island map's craft icon is in the stack; the world map takes it out.
      CWindowStack::GetInstance()->PushBottom(Interface::CCraftIco::Instance());
    }
    ASSERT_TRUE(harness.Run(row.script + "0 dump scene\n0 dump window Tutorial\n0 dump window CraftIco\n"))
        << harness.Failure();
    const SDump& scene = harness.Dumps()[harness.Dumps().size() - 3];
    EXPECT_EQ(scene["id"], 0.0) << scene.Line();
    if (!std::isnan(row.zoom)) EXPECT_NEAR(scene["world00"], row.zoom, 1e-5) << scene.Line();
    if (!std::isnan(row.offsetX)) EXPECT_NEAR(scene["world30"], row.offsetX, 1e-3) << scene.Line();
    if (!std::isnan(row.offsetZ)) EXPECT_NEAR(scene["world32"], row.offsetZ, 1e-3) << scene.Line();
    EXPECT_NEAR(scene["zoomTarget"], row.zoomTarget, 1e-5) << scene.Line();
    const SDump& tutorial = harness.Dumps()[harness.Dumps().size() - 2];
    ASSERT_TRUE(tutorial.found);
    EXPECT_EQ(tutorial["inStack"], std::string(row.what) == "a new player" ? 1.0 : 0.0) << tutorial.Line();
    EXPECT_EQ(harness.Dumps().back()["inStack"], 0.0) << "the craft icon";
  }

  // A change of view: minimum zoom at the maximum offset X, the clouds at their saved places
  // moved by (scene minimum X - cloud minimum X) - 224.
  ASSERT_TRUE(harness.Run("0 frames 40\n0 move 374 362\n0 frames 2\n0 down\n0 frames 1\n0 up\n0 frames 10\n0 dump scene\n"))
      << harness.Failure();
  EXPECT_GT(harness.Dumps().back()["world00"], 1.01) << "zooming in";
  // What the application's change of view reaches.
  ASSERT_TRUE(CSceneManager::Instance()->ReInitChangeFov());
  ASSERT_TRUE(harness.Command("dump scene"));
  ASSERT_TRUE(harness.Command("dump object A_Oblako_37"));
  ASSERT_TRUE(harness.Command("dump object A_Oblako_26"));
  const size_t n = harness.Dumps().size();
  const SDump& view = harness.Dumps()[n - 3];
  EXPECT_NEAR(view["world00"], 1.0, 1e-6) << view.Line();
  EXPECT_NEAR(view["world30"], view["upper30"], 1e-3);
  EXPECT_NEAR(view["world30"], 341.0, 1e-3);
  // The cloud view keeps its maximum and stretches its X range by 1.42: 341 - 458 x 1.42.
  EXPECT_NEAR(view["cloudLower30"], 341.0 - 458.0 * 1.42, 1e-3) << view.Line();
  const double shift = (view["lower30"] - view["cloudLower30"]) - 224.0;
  // Saved at X -950 and -950 + 10 x 170 in the model file.
  EXPECT_NEAR(harness.Dumps()[n - 2]["x"], -950.0 + shift, 1e-3) << harness.Dumps()[n - 2].Line();
  EXPECT_NEAR(harness.Dumps()[n - 1]["x"], 750.0 + shift, 1e-3) << harness.Dumps()[n - 1].Line();
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

}  // namespace
