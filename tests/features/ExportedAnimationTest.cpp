// Exported animations in the running program on the starter pack: the start screen's title
// swells and settles back, stays drawn, and plays again after 3 to 5 seconds; scene 1's lantern
// loops from the start while the other waits for its animation group, then plays once. The
// shots are written to build/test-out/exanim_title_*.png and exanim_scene_1.png.
#include <algorithm>

#include <gtest/gtest.h>

#include "effects/MaxAnim.h"
#include "harness/Harness.h"
#include "scene/StaticObject3D.h"
#include "windows/AfterLoadProgress.h"

namespace {

using moru_harness::CHarness;

// How far the title's light gold (the logo's lettering has it too) reaches across the top rows,
// in pixels of the last frame.
int TitleWidth(const CHarness& harness) {
  int width = 0, height = 0;
  const std::vector<uint8_t> frame = harness.ReadBack(width, height);
  int left = -1, right = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height * 130 / 900; ++y) {
      const uint8_t* p = &frame[(size_t(y) * width + x) * 4];
      const bool light = p[2] > 0xD8 && p[1] > 0xC0 && p[0] > 0x70 && p[0] < 0xC0;
      if (!light) continue;
      if (left < 0) left = x;
      right = x;
      break;
    }
  }
  return left < 0 ? 0 : right - left;
}

TEST(ExportedAnimationTest, TheStartScreensTitleSwellsSettlesAndReplays) {
  CHarness harness("exanim_title");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  Interface::CAfterLoadProgress* screen = Interface::CAfterLoadProgress::Instance();
  ASSERT_NE(screen, nullptr);
  CMaxAnim* title = screen->GetTitle();
  ASSERT_NE(title, nullptr) << harness.Log();
  ASSERT_NE(title->GetModel(), nullptr);

  ASSERT_TRUE(harness.Run("0 frames 1\n0 shot exanim_title_0\n")) << harness.Failure();
  const int atRest = TitleWidth(harness);
  EXPECT_EQ(title->GetState(), CMaxAnim::STATE_PLAY_ONCE);
  // The swell's top at half its second, 0.5 / 1.2 s in.
  ASSERT_TRUE(harness.Run("0.4 shot exanim_title_half\n")) << harness.Failure();
  const int swelled = TitleWidth(harness);
  EXPECT_NEAR(title->GetModel()->GetScaleX(), 1.25f, 0.02f);
  ASSERT_TRUE(harness.Run("0.6 shot exanim_title_after\n")) << harness.Failure();
  const int after = TitleWidth(harness);
  EXPECT_EQ(title->GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_FLOAT_EQ(title->GetModel()->GetScaleX(), 1.0f);
  EXPECT_GT(atRest, 200) << "the title is drawn";
  EXPECT_GT(swelled, atRest + 40) << "swelled by a quarter";
  // The first shot comes a frame into the swell (about 1.5 % larger): a wide title measures a
  // few pixels more there than at rest.
  EXPECT_NEAR(after, atRest, std::max(4, atRest / 50)) << "at rest again, still drawn";

  // Played again after its replay delay of 3 to 5 seconds.
  double replayed = -1.0;
  while (harness.Time() < 6.0 && replayed < 0.0) {
    ASSERT_TRUE(harness.Frame());
    if (title->GetState() == CMaxAnim::STATE_PLAY_ONCE) replayed = harness.Time();
  }
  EXPECT_GE(replayed, 3.0);
  EXPECT_LE(replayed, 5.2);
  EXPECT_EQ(harness.LogCount("MaxAnim"), 0) << harness.Log();
}

TEST(ExportedAnimationTest, SceneOnesLanternsLoopAndWaitForTheirGroup) {
  CHarness harness("exanim_scene_1");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  std::string script = "0 startscene 1\n0 frames 2\n";
  for (int i = 0; i < 11; ++i) {
    const std::string at = std::to_string(0.25 * i);
    script += at + " dump object Lantern_Loop\n" + at + " dump object Lantern_Group\n";
  }
  script += "2.5 shot exanim_scene_1\n";
  ASSERT_TRUE(harness.Run(script)) << harness.Failure();
  bool wrapped = false, waited = false, played = false;
  double lastTime = -1.0;
  for (const moru_harness::SDump& dump : harness.Dumps()) {
    ASSERT_TRUE(dump.found) << dump.what << "\n" << harness.Log();
    if (dump.what == "object Lantern_Loop") {
      EXPECT_EQ(dump["state"], 4.0) << dump.Line();
      if (dump["time"] < lastTime) wrapped = true;
      lastTime = dump["time"];
    } else if (dump["state"] == 5.0) {
      if (!played) waited = true;
    } else {
      EXPECT_EQ(dump["state"], 2.0) << dump.Line();
      played = true;
    }
  }
  EXPECT_TRUE(wrapped) << "the 2-second loop wraps within 2.5 seconds";
  EXPECT_TRUE(waited);
  EXPECT_TRUE(played);
  EXPECT_EQ(harness.LogCount("Load object"), 0) << harness.Log();
}

}  // namespace
