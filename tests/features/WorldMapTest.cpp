// The world map in the running program: islands lit under the real pointer and entered by a
// release, locked ones showing how they open and shaking their locks, the view on entering,
// clouds with parallax, the opening of a new island with its craft voyage and the final voyage. The starter map's start
// view is centred on world (-341, 62): Valley lies at design (374, 362), Floating_Island at
// (754, 382) and Musterious_Forest at (1209, 542).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "interface/WindowStack.h"
#include "scenes/SceneManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/CraftIco.h"
#include "windows/ToolTipsWindow.h"
#include "windows/MsgWindow.h"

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
                          "0 dump object Floating_Island_Lock\n0 move 754 382\n0 frames 20\n0 shot worldmap_locked_tip\n"))
      << harness.Failure();
  // Coming over it shows the tip that says how it opens; the press closes the tip and shakes.
  Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::Instance();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->IsShown());
  EXPECT_EQ(tips->GetKey(), L"t_mm_locked_island");
  EXPECT_EQ(tips->GetShowCount(), 1);
  ASSERT_TRUE(harness.Run("0 down\n0 frames 1\n0 up\n0 frames 1\n" +
                          EveryFrame(40, {"object Floating_Island_Lock", "scene", "sound Zamochek_1"})))
      << harness.Failure();
  EXPECT_FALSE(tips->IsShown());
  EXPECT_EQ(tips->GetShowCount(), 1) << "once while the pointer stays over the island";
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
    if (!std::isnan(row.zoom)) {
      EXPECT_NEAR(scene["world00"], row.zoom, 1e-5) << scene.Line();
    }
    if (!std::isnan(row.offsetX)) {
      EXPECT_NEAR(scene["world30"], row.offsetX, 1e-3) << scene.Line();
    }
    if (!std::isnan(row.offsetZ)) {
      EXPECT_NEAR(scene["world32"], row.offsetZ, 1e-3) << scene.Line();
    }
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

// The pack's world-map objects file without island 3's track reveal.
std::string ObjectsWithoutReveal() {
  const std::string program = LANTERNFALL_PATH;
  std::string all = moru_test::ReadFile(program.substr(0, program.rfind('/')) + "/Data/Scene/Main_Map_anim.xml");
  const size_t at = all.find("NameObj=\"A_Alfa_02\"");
  if (at == std::string::npos) return all;
  const size_t begin = all.rfind("<Object", at);
  const size_t end = all.find("</Object>", at) + std::string("</Object>").size();
  return all.erase(begin, end - begin);
}

// An island opened after the craft of the island before it: on the next entry the camera pans,
// the lock shakes and springs open, the island glows once and the crafted object voyages along
// the path from the island before (M points, 4.08 / M s a segment, to the last marker but one),
// fading on its last segment; then the new island's map is entered by itself. Island 2 (island
// 1's craft along "P_Craft1_01", 4 points) and island 3 (island 2's along "P_Craft2_01", 5
// points), each with the pack's track reveal and lock animations; island 3 also without its
// track's reveal: the timeline runs on its own clock and ends.
struct SOpening {
  int island;
  const char* name;   // the island's record name
  const char* craft;  // the first craft model of the island before
  std::vector<std::pair<double, double>> markers;
};
const SOpening kIsland2 = {2, "Floating_Island", "Craft_Part_00", {{-600, 60}, {-500, 40}, {-380, 60}, {-300, 110}}};
const SOpening kIsland3 = {
    3, "Musterious_Forest", "Craft2_Part_00", {{-230, 60}, {-120, 10}, {0, -10}, {120, -40}, {160, -60}}};

void ExpectOpening(const std::string& name, const SOpening& opening, const moru_harness::SHarnessOptions& options);

TEST(WorldMapTest, AnOpeningPansShakesAndOpensTheLockAndTheCraftVoyages) {
  {
    SCOPED_TRACE("island 2");
    ExpectOpening("worldmap_opening2", kIsland2, moru_harness::SHarnessOptions());
  }
  {
    SCOPED_TRACE("island 3");
    ExpectOpening("worldmap_opening", kIsland3, moru_harness::SHarnessOptions());
  }
  moru_harness::SHarnessOptions withoutReveal;
  withoutReveal.written = {{"Data/Scene/Main_Map_anim.xml", ObjectsWithoutReveal()}};
  ASSERT_EQ(withoutReveal.written[0].second.find("A_Alfa_02"), std::string::npos);
  SCOPED_TRACE("island 3 without the track's reveal");
  ExpectOpening("worldmap_opening_noreveal", kIsland3, withoutReveal);
}

void ExpectOpening(const std::string& name, const SOpening& opening, const moru_harness::SHarnessOptions& options) {
  CHarness harness(name, options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const std::string island = opening.name;
  const std::vector<std::string> what = {"scene",
                                         "object " + island + "_Lock",
                                         "object " + island + "_dis",
                                         std::string("object ") + opening.craft,
                                         "sound Zamochek_1",
                                         "sound Zamochek_2"};
  const int kFrames = 6 * 60 + 50;
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n0 startscene 1\n"
                          "0 frames 2\n0 console openall\n0 frames 1\n0 notify " + std::to_string(opening.island) +
                          "\n0 changescene 0\n0 frames 28\n" +
                          EveryFrame(6, {"sound Peremeschaemsya"}) + "0 frames 26\n" +
                          // A release on the open first island while the opening runs: ignored.
                          EveryFrame(10, what) + "0 move 374 362\n0 frames 1\n0 down\n0 frames 1\n0 up\n" +
                          EveryFrame(kFrames, what) + "0 frames 60\n0 dump scene\n"))
      << harness.Failure();
  const std::vector<SDump> scene = DumpsOf(harness, "scene");
  const std::vector<SDump> lock = DumpsOf(harness, "object " + island + "_Lock");
  const std::vector<SDump> dis = DumpsOf(harness, "object " + island + "_dis");
  const std::vector<SDump> craft = DumpsOf(harness, std::string("object ") + opening.craft);
  ASSERT_EQ(lock.size(), size_t(kFrames + 10));
  ASSERT_TRUE(craft[0].found);
  auto when = [&](const std::vector<SDump>& dumps, auto test) {
    for (size_t i = 0; i < dumps.size(); ++i)
      if (test(dumps[i])) return dumps[i].time;
    return -1.0;
  };
  const double start = when(scene, [](const SDump& d) { return d["opening"] == 1.0; });
  ASSERT_GT(start, 0.0);
  EXPECT_LT(start, scene[0].time + 3 * kFrame) << "the opening runs from the entry on";
  EXPECT_GT(when(DumpsOf(harness, "sound Peremeschaemsya"), [](const SDump& d) { return d["playing"] == 1.0; }), 0.0);

  // The pan: 0.35 a second once the entry's zoom has run, the zoom 1 + 0.2 sin(p pi).
  double panStart = -1.0, panEnd = -1.0;
  for (const SDump& d : scene) {
    if (d["id"] != 0.0 || d["opening"] != 1.0) continue;
    const double p = d["pan"];
    if (p > 0.0 && panStart < 0.0) panStart = d.time;
    if (p >= 1.0 && panEnd < 0.0) panEnd = d.time;
    if (p > 0.0 && p < 1.0) {
      EXPECT_NEAR(d["world00"], 1.0 + 0.2 * std::sin(p * 3.14159265), 1e-4) << d.Line();
    }
    if (p > 0.45 && p < 0.55) {
      EXPECT_NEAR(d["cloud00"], d["world00"], 1e-5);
    }
  }
  ASSERT_GT(panStart, 0.0);
  EXPECT_NEAR(panEnd - panStart, 1.0 / 0.35, 2 * kFrame);

  // The lock: still there at t 6 (3 s), one shake with "Zamochek_1", gone with "Zamochek_2" and
  // the dark overlay faded, then hidden; the opening ends at about 4.92 s.
  const double shake = when(lock, [](const SDump& d) { return d["angleY"] != 0.0; });
  const double gone = when(lock, [](const SDump& d) { return d["visible"] == 0.0; });
  const double ended = when(scene, [&](const SDump& d) { return d.time > start && d["opening"] == 0.0; });
  ASSERT_GT(shake, 0.0);
  ASSERT_GT(gone, shake);
  ASSERT_GT(ended, gone);
  // Each phase ends on the frame that passes its end: a frame late at most.
  EXPECT_NEAR(shake - start, 3.0, 2 * kFrame);
  EXPECT_NEAR(gone - start, 3.5, 3 * kFrame);
  EXPECT_NEAR(ended - start, 3.0 + 0.5 + 1.0 / 6.0 + 1.0 + 0.25, 5 * kFrame);
  double peak = 0.0;
  for (const SDump& d : lock) peak = std::max(peak, std::fabs(d["angleY"]));
  EXPECT_GT(peak, 0.9 * 3.14159265 / 14.0);
  EXPECT_LE(peak, 3.14159265 / 14.0 + 1e-6);
  EXPECT_GT(when(DumpsOf(harness, "sound Zamochek_1"), [](const SDump& d) { return d["playing"] == 1.0; }), shake - kFrame);
  EXPECT_GE(when(DumpsOf(harness, "sound Zamochek_2"), [](const SDump& d) { return d["playing"] == 1.0; }), gone);
  EXPECT_EQ(when(dis, [](const SDump& d) { return d["alpha"] == 0.0; }) > 0.0, true) << "the dark overlay fades";
  const SDump& lastDis = *std::find_if(dis.rbegin(), dis.rend(), [](const SDump& d) { return d.found; });
  EXPECT_EQ(lastDis["visible"], 0.0) << lastDis.Line();
  EXPECT_EQ(lastDis["alpha"], 1.0);

  // The craft model: at marker 0 on entry, then 4.08 / M s a segment to marker M - 2, fading on
  // the last; hidden when the opening has ended, and the island's map entered with a zoom.
  const auto& markers = opening.markers;
  const int segments = int(markers.size()) - 2;
  const double x0 = markers[0].first;
  EXPECT_NEAR(craft[0]["x"], x0, 30.0) << craft[0].Line();
  const double segment = 4.08 / double(markers.size());
  const double moved = when(craft, [&](const SDump& d) { return d["x"] > x0 + 1.0; });
  ASSERT_GT(moved, 0.0);
  int checked = 0;
  for (const SDump& d : craft) {
    const double u = (d.time - moved + kFrame) / segment;
    if (u <= 0.05 || u >= segments - 0.05 || std::fabs(u - std::round(u)) < 0.05) continue;
    const int k = int(u);
    const double f = u - k;
    EXPECT_NEAR(d["x"], markers[k].first + (markers[k + 1].first - markers[k].first) * f, 4.0) << d.Line();
    EXPECT_NEAR(d["z"], markers[k].second + (markers[k + 1].second - markers[k].second) * f, 4.0) << d.Line();
    EXPECT_NEAR(d["alpha"], k == segments - 1 ? 1.0 - f : 1.0, 0.05) << d.Line();
    ++checked;
  }
  EXPECT_GT(checked, 60);
  const double hidden = when(craft, [](const SDump& d) { return d["visible"] == 0.0; });
  EXPECT_NEAR(hidden, ended, kFrame);
  const SDump* switching = nullptr;
  for (const SDump& d : scene)
    if (!switching && d["switching"] == 1.0 && d.time >= ended - kFrame) switching = &d;
  ASSERT_NE(switching, nullptr);
  EXPECT_EQ((*switching)["next"], double(opening.island)) << "the release on the first island was ignored";
  EXPECT_NEAR((*switching)["zoomTarget"], 1.2, 1e-5);
  EXPECT_EQ(harness.Dumps().back()["id"], double(opening.island));
  for (const SDump& d : scene)
    if (d.time < ended) {
      EXPECT_EQ(d["switching"], 0.0) << d.Line();
    }
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

// The pixels of the last frame in the colour of island 3's craft base (its site's first model,
// 120 by 60 units about (0, -10) from its place; the other parts stand on it): how many and
// their bounds.
struct SPatch {
  int pixels = 0;
  int left = 1 << 30, right = -1, bottom = -1;
};
SPatch CraftPixels(const CHarness& harness) {
  int width = 0, height = 0;
  const std::vector<uint8_t> frame = harness.ReadBack(width, height);
  SPatch patch;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &frame[(size_t(y) * size_t(width) + size_t(x)) * 4];  // BGRX
      if (std::abs(p[2] - 120) > 3 || std::abs(p[1] - 70) > 3 || std::abs(p[0] - 40) > 3) continue;  // #784628
      ++patch.pixels;
      patch.left = std::min(patch.left, x);
      patch.right = std::max(patch.right, x);
      patch.bottom = std::max(patch.bottom, y);
    }
  }
  return patch;
}

int32_t CraftIsland() { return CPlayerManager::GetInstance()->GetCurrentPlayer().craftIsland; }

// After the last island: island 3's craft models sail "P_Craft3_01" (3 points, 3 s a segment),
// drawn at scale 0.7; then the closing story 1002, and the next entry of the map shows the
// completion message once. A second final voyage starts again at the first marker.
TEST(WorldMapTest, TheFinalVoyageLeadsToTheClosingStoryAndTheMessage) {
  CHarness harness("worldmap_final");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const int32_t counter = CraftIsland();
  const std::vector<std::string> what = {"scene", "object Craft3_Part_00", "object Craft3_Part_01"};
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n0 notify -1\n"
                          "0 changescene 1\n0 frames 70\n0 changescene 0\n0 frames 31\n" +
                          EveryFrame(120, what) + "0 shot harness_worldmap_voyage\n"))
      << harness.Failure();
  const SPatch patch = CraftPixels(harness);
  ASSERT_TRUE(harness.Run(EveryFrame(300, what))) << harness.Failure();
  // Mid-voyage: the craft base in place at 0.7 of its size (84 by 42, its lower edge 28 units
  // below the marker point); the models stand at the island map's site, so they keep no offset.
  const std::vector<SDump> part = DumpsOf(harness, "object Craft3_Part_00");
  const SDump& mid = part[119];
  ASSERT_TRUE(mid.found);
  EXPECT_GT(patch.pixels, 84 * 42 * 6 / 10) << harness.LastShot();
  EXPECT_LE(patch.pixels, 84 * 42 + 90);
  // The view at its minimum X (-117) while the final voyage runs, Z at -62.
  EXPECT_NEAR(patch.left, 683.0 - 117.0 + mid["x"] - 42.0, 3.0) << mid.Line();
  EXPECT_NEAR(patch.right, 683.0 - 117.0 + mid["x"] + 42.0, 3.0) << mid.Line();
  EXPECT_NEAR(patch.bottom, 450.0 - (mid["z"] - 28.0 - 62.0), 3.0) << mid.Line();

  const double markers[3][2] = {{220, -90}, {420, 60}, {580, 200}};
  const std::vector<SDump> scene = DumpsOf(harness, "scene");
  const std::vector<SDump> second = DumpsOf(harness, "object Craft3_Part_01");
  double started = -1.0, ended = -1.0;
  for (size_t i = 0; i < part.size(); ++i) {
    // Before the voyage moves them the models stand at the island map's site (480, 60).
    if (scene[i]["finalVoyage"] == 1.0 && part[i].found && part[i]["x"] > 220.5 && part[i]["x"] < 420.0 &&
        started < 0.0)
      started = part[i].time;
    if (scene[i]["finalVoyage"] == 0.0 && started > 0.0 && ended < 0.0) ended = scene[i].time;
  }
  ASSERT_GT(started, 0.0);
  ASSERT_GT(ended, 0.0);
  EXPECT_NEAR(ended - started, 6.0, 2 * kFrame);
  for (size_t i = 0; i < part.size(); ++i) {
    const double u = (part[i].time - started + kFrame) / 3.0;
    if (u <= 0.02 || u >= 1.98 || std::fabs(u - 1.0) < 0.02) continue;
    const int k = int(u);
    const double f = u - k;
    EXPECT_NEAR(part[i]["x"], markers[k][0] + (markers[k + 1][0] - markers[k][0]) * f, 2.0) << part[i].Line();
    EXPECT_NEAR(part[i]["z"], markers[k][1] + (markers[k + 1][1] - markers[k][1]) * f, 2.0);
    EXPECT_NEAR(second[i]["x"] - part[i]["x"], 0.0, 1e-3) << "the second model keeps its offset";
  }
  ASSERT_TRUE(harness.Run("0 frames 60\n0 dump scene\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["id"], 1002.0);
  EXPECT_EQ(CraftIsland(), counter + 1);

  // The next entry: the completion message, once.
  ASSERT_TRUE(harness.Run("0 changescene 0\n0 frames 70\n0 dump window MessageWindow\n"
                          "0 dump window MessageWindow LblTitle\n0 dump window MessageWindow LblText\n"))
      << harness.Failure();
  const size_t n = harness.Dumps().size();
  EXPECT_EQ(harness.Dumps()[n - 3]["inStack"], 1.0) << harness.Dumps()[n - 3].Line();
  EXPECT_EQ(harness.Dumps()[n - 2].text, "Journey's end");
  EXPECT_NE(harness.Dumps()[n - 1].text.find("Thank you for playing"), std::string::npos) << harness.Dumps()[n - 1].Line();
  EXPECT_EQ(Interface::CMsgWindow::Instance()->GetTitleKey(), L"t_win_title");
  EXPECT_EQ(Interface::CMsgWindow::Instance()->GetButtonMode(), 0);
  Interface::CMsgWindow::Instance()->OnCentral();
  ASSERT_TRUE(harness.Run("0 frames 60\n0 changescene 1\n0 frames 70\n0 changescene 0\n0 frames 70\n"
                          "0 dump window MessageWindow\n"))
      << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["inStack"], 0.0) << harness.Dumps().back().Line();

  // A second final voyage starts at the first marker again.
  ASSERT_TRUE(harness.Run("0 notify -1\n0 changescene 1\n0 frames 70\n0 changescene 0\n0 frames 31\n" +
                          EveryFrame(60, {"object Craft3_Part_00", "scene"})))
      << harness.Failure();
  const SDump& again = harness.Dumps()[harness.Dumps().size() - 2];
  EXPECT_EQ(harness.Dumps().back()["finalVoyage"], 1.0);
  EXPECT_EQ(harness.Dumps().back()["finalSegment"], 0.0);
  EXPECT_GT(again["x"], 220.0);
  EXPECT_LT(again["x"], 260.0) << again.Line();
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

// Without the final path the voyage has nowhere to go: it ends at once as at its last marker.
TEST(WorldMapTest, AFinalVoyageWithoutItsPathEndsAtOnce) {
  moru_harness::SHarnessOptions options;
  options.copied = {{"Data/Models/Containers.ZELP", "Data/Models/Main_Map.ZELP"}};
  CHarness harness("worldmap_final_nopath", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  const int32_t counter = CraftIsland();
  ASSERT_TRUE(harness.Run("0 startscene 0\n0 frames 2\n0 console tutor\n0 frames 2\n0 notify -1\n0 changescene 1\n"
                          "0 frames 70\n0 changescene 0\n0 frames 62\n0 dump scene\n0 frames 70\n0 dump scene\n"))
      << harness.Failure();
  const size_t n = harness.Dumps().size();
  EXPECT_EQ(harness.Dumps()[n - 2]["next"], 1002.0) << harness.Dumps()[n - 2].Line();
  EXPECT_EQ(harness.Dumps()[n - 2]["finalVoyage"], 0.0);
  EXPECT_EQ(harness.Dumps()[n - 1]["id"], 1002.0);
  EXPECT_EQ(CraftIsland(), counter + 1);
}

// The start view as drawn: the first island open, the others under their locks, drawn dimmed by
// their overlays (each island's own ground darkened, never the sea), no track to a locked
// island, the storm over everything; then with every island open (after the next entry), the
// tracks and the islands themselves.
TEST(WorldMapTest, ThePictureOfOpenAndLockedIslands) {
  CHarness harness("worldmap_picture");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  // A player past the tutorial: no overlay lies over the world map.
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 1;
  ASSERT_TRUE(harness.Run("0 move 60 60\n0 startscene 0\n0 frames 3\n0 shot harness_worldmap_locked\n"))
      << harness.Failure();
  struct SSpot {
    const char* what;
    int x, y;
    uint32_t colour;
  };
  const SSpot locked[] = {
      {"Valley", 374, 400, 0x3C9A3C},          {"Floating_Island's overlay", 814, 382, 0x15474D},
      {"Floating_Island's lock", 754, 382, 0xC8C8D8}, {"Musterious_Forest's overlay", 1260, 560, 0x331E4B},
      {"no track to a locked island", 564, 372, 0x183668}, {"the storm over the third island", 1124, 316, 0x404048},
  };
  for (const SSpot& spot : locked)
    EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(spot.x, spot.y), spot.colour))
        << spot.what << ": " << std::hex << harness.PixelRgb(spot.x, spot.y);
  ASSERT_TRUE(harness.Run("0 console openall\n0 frames 1\n0 changescene 1\n0 frames 70\n0 changescene 0\n"
                          "0 frames 70\n0 console wave\n0 frames 2\n0 shot harness_worldmap_open\n"))
      << harness.Failure();
  const SSpot open[] = {
      {"Valley", 374, 400, 0x3C9A3C},       {"Floating_Island", 814, 382, 0x2AA8A0},
      {"Musterious_Forest", 1260, 560, 0x7A3C9A}, {"the track to Floating_Island", 564, 372, 0xC89050},
  };
  for (const SSpot& spot : open)
    EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(spot.x, spot.y), spot.colour))
        << spot.what << ": " << std::hex << harness.PixelRgb(spot.x, spot.y);
  EXPECT_EQ(harness.LogCount("#FF0000"), 0) << harness.Log();
}

}  // namespace
