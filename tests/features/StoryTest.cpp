// The opening story in the running program: a real click on the start screen enters scene 1001
// with the story panel on view; the film plays with its track, the subtitles open and close on
// the story clock, and the film's end (or a real click on the skip control) switches to the
// world map. Entering the story again starts it from its first frame.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "play/Game.h"
#include "scenes/AnimatedStory.h"
#include "scenes/SceneManager.h"
#include "video/VideoObject3D.h"
#include "widgets/Mislya.h"
#include "windows/StoryPanel.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

const double kFrame = 1.0 / 60.0;

CAnimatedStory* CurrentStory() {
  CSceneManager* scenes = CSceneManager::Instance();
  return scenes ? dynamic_cast<CAnimatedStory*>(scenes->GetScene(scenes->GetCurrentId())) : nullptr;
}

const Interface::SStoryText& Subtitle(size_t index) {
  static const Interface::SStoryText none;
  Interface::CStoryPanel* panel = Interface::CStoryPanel::Instance();
  if (!panel) return none;
  const auto found = panel->GetStories().find(L"Story_Opening_Video");
  return found != panel->GetStories().end() && index < found->second.size() ? found->second[index] : none;
}

// The click on the start screen; true once scene 1001 is current.
bool ClickStartScreen(CHarness& harness) {
  return harness.Run("0 move 400 300\n0 frames 1\n0 down\n0 frames 1\n0 up\n") &&
         CSceneManager::Instance() && CSceneManager::Instance()->GetCurrentId() == 1001;
}

TEST(StoryTest, TheOpeningStoryPlaysItsFilmTrackAndSubtitlesAndEndsOnTheWorldMap) {
  CHarness harness("harness_story");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(ClickStartScreen(harness)) << harness.Log();
  const double entered = harness.Time();
  ASSERT_TRUE(harness.Run("0 frames 2\n0 dump window StoryPanel\n0 dump sound Story_Opening_Video\n"))
      << harness.Failure();
  EXPECT_EQ(gCurrentGameState, kGameStateStory);
  EXPECT_EQ(harness.Dumps()[0]["visible"], 1.0) << harness.Dumps()[0].Line();
  EXPECT_EQ(harness.Dumps()[0]["inStack"], 1.0) << harness.Dumps()[0].Line();
  EXPECT_EQ(harness.Dumps()[1]["playing"], 1.0) << harness.Dumps()[1].Line();
  CAnimatedStory* story = CurrentStory();
  ASSERT_NE(story, nullptr);
  ASSERT_NE(story->GetVideo(), nullptr) << harness.Log();

  // Subtitle 1 (1.0 to 3.0 s) opens in the frame at 1.0 s of the story, within a frame.
  double opened = -1.0;
  while (harness.Time() - entered < 1.5 && opened < 0.0) {
    ASSERT_TRUE(harness.Frame());
    if (Subtitle(0).shown) opened = harness.Time() - entered;
  }
  EXPECT_NEAR(opened, 1.0, kFrame * 1.5);
  Interface::CStoryPanel* panel = Interface::CStoryPanel::Instance();
  ASSERT_NE(panel->GetBubble(), nullptr);
  EXPECT_TRUE(panel->GetBubble()->IsActiveMislya());
  int w = 0, h = 0;
  ASSERT_TRUE(harness.Run("0 shot harness_story_1s\n0 dump video Story_Opening_Video\n")) << harness.Failure();
  const std::vector<uint8_t> pixels1s = harness.ReadBack(w, h);
  ASSERT_TRUE(harness.Run("1.0 shot harness_story_2s\n1.0 dump video Story_Opening_Video\n")) << harness.Failure();
  const std::vector<uint8_t> pixels2s = harness.ReadBack(w, h);
  ASSERT_FALSE(pixels1s.empty());
  EXPECT_NE(pixels1s, pixels2s);
  const SDump& at1 = harness.Dumps()[2];
  const SDump& at2 = harness.Dumps()[3];
  EXPECT_GT(at2["frame"], at1["frame"] + 10) << at1.Line() << " / " << at2.Line();
  // It closes from its Time2: the first frame at or after 3.0 s starts the bubble's closing.
  double closed = -1.0;
  while (harness.Time() - entered < 3.5 && closed < 0.0) {
    ASSERT_TRUE(harness.Frame());
    if (Subtitle(0).done) closed = harness.Time() - entered;
  }
  EXPECT_NEAR(closed, 3.0, kFrame * 1.5);
  EXPECT_FALSE(Subtitle(1).shown);
  // The film's end (6 s) starts the switch to the world map in that frame.
  double ended = -1.0;
  while (harness.Time() - entered < 7.5 && ended < 0.0) {
    ASSERT_TRUE(harness.Frame());
    if (CSceneManager::Instance()->GetNextId() == 0 || CSceneManager::Instance()->GetCurrentId() == 0)
      ended = harness.Time() - entered;
  }
  ASSERT_GT(ended, 0.0) << "the film's end did not leave the story";
  // The 6 s film: its end is seen once its last picture is due (the decoder may lag a little).
  EXPECT_GE(ended, 5.9);
  EXPECT_LE(ended, 6.5);
  EXPECT_TRUE(Subtitle(1).done);
  ASSERT_TRUE(harness.Run("1.1 dump scene\n")) << harness.Failure();
  EXPECT_EQ(harness.Dumps().back()["id"], 0.0) << harness.Dumps().back().Line();
  EXPECT_EQ(story->GetVideo(), nullptr) << "leaving keeps the video";
}

TEST(StoryTest, TheSkipControlReachesTheWorldMapAndTheStoryStartsAgainFromItsFirstFrame) {
  CHarness harness("harness_story_skip");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(ClickStartScreen(harness)) << harness.Log();
  // The skip button stands at the upper right (603, 354 from the centre).
  ASSERT_TRUE(harness.Run("0.5 move 1286 96\n0.5 frames 1\n0.5 down\n0.5 frames 1\n0.5 up\n0.5 frames 1\n"
                          "0.5 dump scene\n"))
      << harness.Failure();
  const double skipped = harness.Time();
  EXPECT_EQ(harness.Dumps()[0]["next"], 0.0) << harness.Dumps()[0].Line();
  double reached = -1.0;
  while (harness.Time() - skipped < 1.5 && reached < 0.0) {
    ASSERT_TRUE(harness.Frame());
    if (CSceneManager::Instance()->GetCurrentId() == 0) reached = harness.Time() - skipped;
  }
  ASSERT_GT(reached, 0.0) << harness.Log();
  EXPECT_LE(reached, 1.0 + kFrame * 1.5);

  ASSERT_TRUE(harness.Run("0 frames 5\n0 changescene 1001\n")) << harness.Failure();
  while (CSceneManager::Instance()->GetCurrentId() != 1001 && harness.Time() - skipped < 5.0)
    ASSERT_TRUE(harness.Frame());
  ASSERT_TRUE(harness.Run("0 frames 1\n0 dump video Story_Opening_Video\n")) << harness.Failure();
  const SDump& again = harness.Dumps().back();
  EXPECT_TRUE(again.found) << harness.Log();
  EXPECT_LE(again["frame"], 2.0) << again.Line();
  EXPECT_FALSE(Subtitle(0).shown);
  EXPECT_FALSE(Subtitle(0).done);
  const double entered = harness.Time();
  while (harness.Time() - entered < 1.2 && !Subtitle(0).shown) ASSERT_TRUE(harness.Frame());
  EXPECT_TRUE(Subtitle(0).shown);
}

// Bad film data, a pack copy per case: the subtitles run on their clock and the skip control
// works whatever happened to the film; a clip cut short ends at its last decoded frame, so the
// story ends by itself.
TEST(StoryTest, AMissingOrCutFilmOrAMissingTrackLeavesTheSubtitlesAndTheSkipWorking) {
  const std::string film = moru_test::ReadFile(std::string(LANTERNFALL_PATH).substr(0, std::string(LANTERNFALL_PATH).rfind('/')) +
                                               "/Data/Video/Story_Opening_Video.ogv");
  ASSERT_GT(film.size(), 4096u);
  struct {
    const char* name;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, std::string>> written;
    bool video;
    bool endsByItself;
  } cases[] = {
      {"no_clip", {"Data/Video/Story_Opening_Video.ogv"}, {}, false, false},
      {"cut_clip", {}, {{"Data/Video/Story_Opening_Video.ogv", film.substr(0, film.size() / 4)}}, true, true},
      {"no_track", {"DataUnpack/Sounds/Story_Opening_Video.ogg"}, {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    moru_harness::SHarnessOptions options;
    options.removed = c.removed;
    options.written = c.written;
    CHarness harness(std::string("harness_story_") + c.name, options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    ASSERT_TRUE(ClickStartScreen(harness)) << harness.Log();
    CAnimatedStory* story = CurrentStory();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetVideo() != nullptr, c.video) << harness.Log();
    EXPECT_EQ(harness.LogCount("CutSceneBug: CAnimatedStory - zelSafeDelete(Video)"), c.video ? 0 : 1);
    const double entered = harness.Time();
    while (harness.Time() - entered < 1.1 && !Subtitle(0).shown) ASSERT_TRUE(harness.Frame());
    EXPECT_TRUE(Subtitle(0).shown);
    if (c.endsByItself) {
      while (harness.Time() - entered < 6.0 && CSceneManager::Instance()->GetNextId() != 0 &&
             CSceneManager::Instance()->GetCurrentId() != 0)
        ASSERT_TRUE(harness.Frame());
      EXPECT_LT(harness.Time() - entered, 6.0) << "the cut film did not end the story";
      continue;
    }
    ASSERT_TRUE(harness.Run("0 move 1286 96\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames 1\n1.1 dump scene\n"))
        << harness.Failure();
    EXPECT_EQ(harness.Dumps().back()["id"], 0.0) << harness.Dumps().back().Line();
  }
}

}  // namespace
