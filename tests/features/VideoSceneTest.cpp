// A video in the running program: a pack copy whose island scene (1) gains a "VIDEO_OBJ" with
// a clip made by zelclip (frame n has luma 16 + 7 (n mod 32)), its grey-ramp alpha clip and the
// story film's sound track. The scene is entered, the film played, and the pictures at 0.5 and
// 1.5 s (build/test-out/harness_video_*.png) show the frame the clip's clock gives and the
// background through the alpha's dark side; the application's Frozen holds the picture and
// UnFrozen lets it go on.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "harness/Harness.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

std::string MakeClip(const std::string& name, const std::string& args) {
  const std::string path = moru_test::TestOutDir() + "/harness_video_" + name + ".ogv";
  if (moru_test::RunTool(std::string(ZELCLIP_PATH) + " --out '" + path + "' " + args) != 0) return "";
  return moru_test::ReadFile(path);
}

const char kScene[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Level FileRender=\"Scene_Island_1.ZELM\" FileTriangle=\"\">\n"
    "  <RenderObject>\n"
    "    <Object NameModel=\"Background\"/>\n"
    "    <Object NameModel=\"Film\"/>\n"
    "  </RenderObject>\n"
    "</Level>\n";
const char kObjects[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Objects>\n"
    "  <Object Type=\"VIDEO_OBJ\" NameObj=\"Film\">\n"
    "    <Properties>\n"
    "      <Video Name=\"Film\" File=\"Data/Video/Film.ogv\" FileAlpha=\"Data/Video/Film_alpha.ogv\"\n"
    "             Sound=\"Story_Opening_Video\"/>\n"
    "    </Properties>\n"
    "  </Object>\n"
    "</Objects>\n";

// The frame number modulo 32 that a grey of the flat clip stands for.
int FrameOfGrey(int grey) { return int(std::lround(grey * 8192.0 / 9535.988 / 7.0)) % 32; }

bool Within(int a, int b, int modulo, int by) {
  const int d = ((a - b) % modulo + modulo) % modulo;
  return d <= by || modulo - d <= by;
}

// The 320 by 192 quad lies in the middle of the picture: its right side shows the grey of the
// frame last copied (the alpha is near 1 there), its left side the island's lagoon through the
// dark alpha; the island's orange lies above the lagoon.
void CheckPicture(CHarness& harness, const char* shot, int frame) {
  const uint32_t right = harness.PixelRgb(835, 450), left = harness.PixelRgb(530, 450);
  // The green of the grey: the little orange the alpha lets through moves it least.
  const int grey = int((right >> 8) & 0xFF);
  EXPECT_NEAR(int(right >> 16), grey, 6) << shot;
  EXPECT_NEAR(int(right & 0xFF), grey, 6) << shot;
  EXPECT_TRUE(Within(FrameOfGrey(grey), frame % 32, 32, 1)) << shot << ": grey " << grey << " frame " << frame;
  EXPECT_TRUE(moru_harness::NearRgb(left, 0x2A78B8)) << shot << ": " << std::hex << left;
  EXPECT_TRUE(moru_harness::NearRgb(harness.PixelRgb(683, 200), 0xC08030)) << shot << ": outside the quad";
}

TEST(VideoSceneTest, AFilmPlaysInTheIslandSceneFreezesAndGoesOn) {
  moru_harness::SHarnessOptions options;
  const std::string film = MakeClip("film", "--width 320 --height 192 --frames 120");
  const std::string alpha = MakeClip("film_alpha", "--width 320 --height 192 --frames 120 --content ramp");
  ASSERT_FALSE(film.empty() || alpha.empty());
  options.written = {{"Data/Scene/Island_1.xml", kScene},
                     {"Data/Scene/Island_1_anim.xml", kObjects},
                     {"Data/Video/Film.ogv", film},
                     {"Data/Video/Film_alpha.ogv", alpha}};
  CHarness harness("harness_video", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 1\n")) << harness.Failure();
  CSceneManager* scenes = CSceneManager::Instance();
  ASSERT_NE(scenes, nullptr);
  CMovableScene* scene = scenes->GetScene(scenes->GetCurrentId());
  ASSERT_NE(scene, nullptr);
  auto* object = dynamic_cast<zelgame::CVideoObject3D*>(scene->GetObject(L"Film"));
  ASSERT_NE(object, nullptr) << harness.Log();
  object->Play(0.0f);
  // The track is dumped early: the program runs slower than real time here, and the sound
  // system plays in real time. Each picture is read right after its shot, from the frame on view.
  ASSERT_TRUE(harness.Run("0.1 dump sound Story_Opening_Video\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps()[0]["playing"], 1.0) << harness.Dumps()[0].Line();
  const struct {
    const char* script;
    const char* shot;
    double clock;
  } shots[] = {
      {"0.4 dump video Film\n0.4 shot harness_video_0_5\n", "harness_video_0_5", 0.5},
      {"1.0 dump video Film\n1.0 shot harness_video_1_5\n", "harness_video_1_5", 1.5},
  };
  double previous = -1.0;
  for (const auto& s : shots) {
    ASSERT_TRUE(harness.Run(s.script)) << harness.Failure();
    const SDump& at = harness.Dumps().back();
    ASSERT_TRUE(at.found);
    EXPECT_EQ(at["stopped"], 0.0);
    EXPECT_NEAR(at["clock"], s.clock, 0.02) << at.Line();
    // The picture due at the clock's time: frame n shows from (n + 1) / 30 s. The clip never
    // shows a picture ahead of its clock; the worker that decodes it shares the processors with
    // the rest of the suite, so it may be a few pictures behind, and the later shot is later.
    const int due = int(std::floor(at["clock"] * 30.0 + 1e-3)) - 1;
    EXPECT_LE(at["frame"], due + 1) << at.Line();
    EXPECT_GE(at["frame"], due - 8) << at.Line();
    EXPECT_GT(at["frame"], previous) << at.Line();
    previous = at["frame"];
    CheckPicture(harness, s.shot, int(at["frame"]));
  }
  harness.App()->Frozen();
  ASSERT_TRUE(harness.Run("0 frames 1\n0 dump video Film\n0.5 dump video Film\n0.5 shot harness_video_frozen\n"))
      << harness.Failure();
  CheckPicture(harness, "harness_video_frozen", int(harness.Dumps()[3]["frame"]));
  const SDump frozenAt = harness.Dumps()[3], frozenLater = harness.Dumps()[4];
  EXPECT_EQ(frozenLater["clock"], frozenAt["clock"]);
  EXPECT_EQ(frozenLater["frame"], frozenAt["frame"]);
  harness.App()->UnFrozen();
  ASSERT_TRUE(harness.Run("0.5 dump video Film\n")) << harness.Failure();
  EXPECT_NEAR(harness.Dumps()[5]["clock"], frozenLater["clock"] + 0.5, 0.05);
  EXPECT_GT(harness.Dumps()[5]["frame"], frozenLater["frame"]);
}

}  // namespace
