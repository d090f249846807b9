// Decoding clips made by zelclip: the loop's passes and display times, dropped and kept late
// pictures, the low-performance thinning, the alpha clip kept in step, other streams ignored,
// and the damaged or unusual headers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "VideoFixture.h"
#include "support/TestSupport.h"
#include "core/AverageFPS.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraTimer.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"
#include "video/VideoLowPerformance.h"

namespace {

class ClipDecodingTest : public ::testing::Test {
 protected:
  void SetUp() override { video_test::CaptureLogs(); }
  void TearDown() override {
    zelvideo::ClearStateLowPerformance();
    zelcore::GlobalAverageFPSDestroy();
  }

  TheoraVideoClip* Open(const std::string& name, TheoraOutputMode mode = TH_BGRA, int precache = 0) {
    TheoraVideoClip* clip = m_manager.openClip(video_test::WideClip(name), mode, precache);
    EXPECT_NE(clip, nullptr) << name;
    return clip;
  }
  // Decodes one picture at the clip's current clock and gives back its number (-1: none).
  static int DecodeOne(TheoraVideoClip* clip) {
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = nullptr;
    if (!clip->takeDueFrame(&frame, nullptr) || !frame) return -1;
    const int number = frame->mFrameNumber;
    clip->releaseShownFrame();
    return number;
  }

  TheoraVideoManager m_manager;
};

struct SShown {
  int number;
  int pass;
  float time;
  bool restarted;
};

TEST_F(ClipDecodingTest, ALoopRewindsIntoASecondPassWithGrowingTimes) {
  TheoraVideoClip* clip = Open("flat30");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getWidth(), 64);
  EXPECT_EQ(clip->getHeight(), 48);
  EXPECT_NEAR(clip->getDuration(), 1.0f, 1e-4);
  EXPECT_EQ(clip->getFrameCount(), 30);
  clip->setLooping(true);
  clip->startPlayback(nullptr);
  std::vector<SShown> shown;
  for (int step = 0; step < 55; ++step) {
    // Two decodes a step, as the player makes when it has time: the queue runs ahead.
    clip->decodeNextFrame();
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = nullptr;
    if (clip->takeDueFrame(&frame, nullptr) && frame) {
      shown.push_back({frame->mFrameNumber, frame->mIteration, frame->mTimeToDisplay, clip->takeRestartedFlag()});
      // A picture shows its frame number in its grey.
      EXPECT_NEAR(frame->getBuffer()[0], video_test::FlatGrey(frame->mFrameNumber), 2) << frame->mFrameNumber;
      clip->releaseShownFrame();
    }
    clip->advanceTime(1.0f / 30.0f);
  }
  ASSERT_GE(shown.size(), 50u);
  int restarts = 0;
  for (size_t i = 1; i < shown.size(); ++i) restarts += shown[i].restarted;
  EXPECT_EQ(restarts, 1) << "once, where the second pass begins";
  for (const SShown& s : shown) {
    EXPECT_EQ(s.pass, s.time > 1.01f ? 2 : 1);
    EXPECT_NEAR(s.time, (s.pass - 1) * 1.0f + (s.number + 1) / 30.0f, 1e-4) << s.number << " pass " << s.pass;
    if (s.restarted && &s != &shown.front()) {
      EXPECT_EQ(s.number, 0);
      EXPECT_EQ(s.pass, 2);
    }
  }
}

TEST_F(ClipDecodingTest, LowPerformanceConvertsTwoOfFivePictures) {
  video_test::SetAverageFps(19);
  zelvideo::UpdateStateLowPerformance();
  ASSERT_TRUE(zelvideo::IsActiveStateLowPerformance());
  TheoraVideoClip* clip = Open("flat30");
  ASSERT_NE(clip, nullptr);
  clip->startPlayback(nullptr);
  // The clock stands at 0, so no picture is late: only the thinning drops them.
  std::vector<int> numbers;
  for (int i = 0; i < 4; ++i) {
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = clip->getFrameQueue()->getFirstReadyFrame();
    numbers.push_back(frame ? frame->mFrameNumber : -1);
    clip->getFrameQueue()->releaseFront();
  }
  EXPECT_EQ(numbers, (std::vector<int>{0, 2, 5, 7}));
}

TEST_F(ClipDecodingTest, AnAlphaClipBehindCatchesUpToTheFrameAsked) {
  // A flat clip in the alpha's place shows which picture it converted.
  TheoraVideoClip* alpha = Open("flat30", TH_RGB);
  ASSERT_NE(alpha, nullptr);
  alpha->startPlayback(nullptr);
  alpha->decodeAlphaFrame(3);
  TheoraDecodedFrame* frame = alpha->getFrameQueue()->getFirstReadyFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->mFrameNumber, 3);
  EXPECT_NEAR(frame->mTimeToDisplay, 4.0f / 30.0f, 1e-4);
  EXPECT_NEAR(frame->getBuffer()[0], video_test::FlatGrey(3), 2);
  EXPECT_EQ(alpha->getFrameQueue()->getReadyCount(), 1) << "the pictures before it are not kept";
}

TEST_F(ClipDecodingTest, AChainedAlphaClipFollowsFrameForFrame) {
  TheoraVideoClip* clip = Open("flat30");
  TheoraVideoClip* alpha = Open("ramp30", TH_RGB);
  ASSERT_TRUE(clip && alpha);
  clip->startPlayback(alpha);
  clip->resumePlayback();
  for (int step = 0; step < 20; ++step) {
    clip->decodeNextFrame();
    TheoraDecodedFrame *frame = nullptr, *alphaFrame = nullptr;
    if (clip->takeDueFrame(&frame, &alphaFrame)) {
      ASSERT_NE(alphaFrame, nullptr) << step;
      EXPECT_EQ(alphaFrame->mFrameNumber, frame->mFrameNumber);
      // The ramp: dark at the left edge, near white at the right.
      EXPECT_LT(alphaFrame->getBuffer()[0], 10);
      EXPECT_GT(alphaFrame->getBuffer()[63 * 3], 240);
      clip->releaseShownFrame();
    }
    clip->advanceTime(0.05f);
  }
}

TEST_F(ClipDecodingTest, LateAndEarlyPictures) {
  struct SCase {
    const char* what;
    const char* clip;
    int shownBefore;   // pictures shown and released first, at their own times
    bool toEndOfFile;  // decode on until the file has ended
    float clock;
    bool shown;
  };
  const SCase cases[] = {
      {"a lone late picture is shown", "flat30", 0, false, 0.5f, true},
      {"a lone late picture at the end of the file is dropped", "flat1", 0, true, 0.5f, false},
      {"0.01 s early is shown", "fps100", 0, false, 0.0f, true},
      {"0.01 s early after a picture still ahead waits", "fps100", 1, false, 0.0099f, false},
      {"0.01 s early after a picture now due is shown", "fps100", 1, false, 0.0101f, true},
  };
  for (const SCase& c : cases) {
    TheoraVideoClip* clip = Open(c.clip);
    ASSERT_NE(clip, nullptr);
    clip->startPlayback(nullptr);
    for (int i = 0; i < c.shownBefore; ++i) ASSERT_EQ(DecodeOne(clip), i) << c.what;
    clip->decodeNextFrame();
    if (c.toEndOfFile) {
      clip->decodeNextFrame();
      ASSERT_TRUE(clip->isEndOfFile()) << c.what;
    }
    clip->getTimer()->setTime(c.clock);
    TheoraDecodedFrame* frame = nullptr;
    EXPECT_EQ(clip->takeDueFrame(&frame, nullptr), c.shown) << c.what;
    m_manager.closeClip(clip);
  }
}

TEST_F(ClipDecodingTest, StreamsBesideTheVideoAreIgnored) {
  const struct {
    const char* clip;
    int width;
    int pictures;
  } cases[] = {{"vorbis", 64, 30}, {"audio", 0, 0}};
  for (const auto& c : cases) {
    TheoraVideoClip* clip = Open(c.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getWidth(), c.width) << c.clip;
    clip->startPlayback(nullptr);
    int pictures = 0;
    for (int i = 0; i < 40; ++i) {
      if (DecodeOne(clip) == pictures) ++pictures;
      clip->advanceTime(1.0f / 30.0f);
    }
    EXPECT_EQ(pictures, c.pictures) << c.clip;
  }
}

TEST_F(ClipDecodingTest, AFrameAnnouncedAboveTheLimitGivesAClipOfSizeZero) {
  TheoraVideoClip* clip = Open("huge");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getWidth(), 0);
  EXPECT_EQ(clip->getHeight(), 0);
  EXPECT_EQ(clip->getFrameQueue()->getFront()->getBufferSize(), 0) << "nothing allocated for it";
  clip->startPlayback(nullptr);
  clip->decodeNextFrame();
  EXPECT_EQ(clip->getReadyFrameCount(), 0);
  EXPECT_NE(video_test::VideoLog().find("4800 x 4800 too large"), std::string::npos) << video_test::VideoLog();
}

// A frame rate beyond reason (a frame every 4.5 years, or 4 billion a second) or a last
// granule that makes the clip last 26 days opens a clip of size 0 with its line, which then
// decodes nothing, looping or not.
TEST_F(ClipDecodingTest, AFrameRateOrDurationBeyondReasonGivesAClipOfSizeZero) {
  const struct {
    const char* clip;
    const char* line;
  } cases[] = {
      {"fps_slow", "Frame rate 30 / 4294967295 outside 1/1000 to 1000 a second"},
      {"fps_fast", "Frame rate 4294967295 / 1 outside 1/1000 to 1000 a second"},
      {"granule_max", "s past a day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    TheoraVideoClip* clip = Open(c.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getWidth(), 0);
    EXPECT_EQ(clip->getHeight(), 0);
    EXPECT_LE(clip->getDuration(), 0.0f) << "no length";
    clip->setLooping(true);
    clip->startPlayback(nullptr);
    for (int i = 0; i < 4; ++i) clip->decodeNextFrame();
    EXPECT_EQ(clip->getReadyFrameCount(), 0);
    EXPECT_NE(video_test::VideoLog().find(c.line), std::string::npos) << video_test::VideoLog();
    m_manager.closeClip(clip);
  }
  // The same clip with its own header plays.
  TheoraVideoClip* plain = Open("flat10");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getWidth(), 64);
  EXPECT_GT(plain->getDuration(), 0.25f);
  EXPECT_LT(plain->getDuration(), 0.4f);
}

TEST_F(ClipDecodingTest, ChromaPlanesAreReadByTheirOwnSize) {
  // The bottom half of each clip has a red chroma: a reader taking the chroma at 4:2:0 size
  // would show the grey of the middle in the bottom rows.
  for (const char* name : {"p420", "p422", "p444"}) {
    TheoraVideoClip* clip = Open(name, TH_RGB);
    ASSERT_NE(clip, nullptr);
    clip->startPlayback(nullptr);
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = clip->getFrameQueue()->getFirstReadyFrame();
    ASSERT_NE(frame, nullptr) << name;
    const unsigned char* top = frame->getBuffer() + (2 * 64 + 8) * 3;
    const unsigned char* bottom = frame->getBuffer() + (45 * 64 + 8) * 3;
    EXPECT_NEAR(top[0], top[1], 4) << name << ": grey at the top";
    EXPECT_GT(bottom[0], bottom[1] + 60) << name << ": red at the bottom";
  }
}

TEST_F(ClipDecodingTest, AShorterLoopingAlphaClipGivesUpInsteadOfReadingForEver) {
  TheoraVideoClip* clip = Open("flat30");
  TheoraVideoClip* alpha = Open("ramp10", TH_RGB);
  ASSERT_TRUE(clip && alpha);
  clip->setLooping(true);
  clip->startPlayback(alpha);
  alpha->decodeAlphaFrame(20);
  EXPECT_EQ(alpha->getFrameQueue()->getReadyCount(), 0);
  EXPECT_EQ(alpha->getFrameQueue()->getInUseCount(), 0) << "the frame slot is given back";
  alpha->decodeAlphaFrame(2);
  TheoraDecodedFrame* frame = alpha->getFrameQueue()->getFirstReadyFrame();
  ASSERT_NE(frame, nullptr) << "it still follows frames it has";
  EXPECT_EQ(frame->mFrameNumber, 2);
}

TEST_F(ClipDecodingTest, ALoopThatSkipsItsLatePicturesTakesTheAlphaOfItsNewPass) {
  // The colour clip shows pictures 0 to 24, then the clock jumps past 25 to 29: the colour clip
  // reads through them, rewinds and converts picture 0 of its second pass, while its alpha clip
  // still holds 25 to 29 of the first.
  TheoraVideoClip* clip = Open("flat30");
  TheoraVideoClip* alpha = Open("ramp30", TH_RGB);
  ASSERT_TRUE(clip && alpha);
  clip->setLooping(true);
  clip->startPlayback(alpha);
  for (int i = 0; i < 25; ++i) {
    clip->getTimer()->setTime(i / 30.0f);
    ASSERT_EQ(DecodeOne(clip), i);
  }
  clip->getTimer()->setTime(1.001f);
  clip->decodeNextFrame();  // through the late pictures to the end: the rewind
  clip->decodeNextFrame();
  TheoraDecodedFrame *frame = nullptr, *alphaFrame = nullptr;
  ASSERT_TRUE(clip->takeDueFrame(&frame, &alphaFrame));
  ASSERT_TRUE(frame && alphaFrame);
  EXPECT_EQ(frame->mFrameNumber, 0);
  EXPECT_EQ(alphaFrame->mFrameNumber, 0) << "not picture 25 of the pass left";
  EXPECT_EQ(alphaFrame->mIteration, frame->mIteration);
  EXPECT_EQ(video_test::VideoLog().find("Invalid"), std::string::npos) << video_test::VideoLog();
}

TEST_F(ClipDecodingTest, ThePacksClipsPlayAndTheFlagKeepsItsAlphaInStep) {
  const std::wstring folder = moru_test::Wide(std::string(MORU_DATA_OUT) + "/Data/Video/");
  TheoraVideoClip* story = m_manager.openClip(folder + L"Story_Opening_Video.ogv", TH_BGRA);
  TheoraVideoClip* flag = m_manager.openClip(folder + L"Flag.ogv", TH_BGRA);
  TheoraVideoClip* alpha = m_manager.openClip(folder + L"Flag_alpha.ogv", TH_RGB);
  ASSERT_TRUE(story && flag && alpha);
  EXPECT_EQ(story->getWidth(), 480);
  EXPECT_EQ(story->getHeight(), 320);
  EXPECT_NEAR(story->getDuration(), 6.0f, 0.05f);
  EXPECT_EQ(flag->getWidth(), alpha->getWidth());
  flag->setLooping(true);
  flag->startPlayback(alpha);
  flag->resumePlayback();
  int shown = 0;
  for (int step = 0; step < 120; ++step) {
    flag->decodeNextFrame();
    TheoraDecodedFrame *frame = nullptr, *alphaFrame = nullptr;
    if (flag->takeDueFrame(&frame, &alphaFrame)) {
      ASSERT_NE(alphaFrame, nullptr) << step;
      EXPECT_EQ(alphaFrame->mFrameNumber, frame->mFrameNumber);
      flag->releaseShownFrame();
      ++shown;
    }
    flag->advanceTime(1.0f / 25.0f);
  }
  EXPECT_GT(shown, 100) << "through the loop's rewinds";
  EXPECT_EQ(video_test::VideoLog().find("alpha"), std::string::npos) << video_test::VideoLog();
}

}  // namespace
