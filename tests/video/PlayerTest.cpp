// The video player on the main thread (device level 1), on the fake clock: names, alpha
// clips, group volumes, unknown names, the loop's clock, fades, the first picture as a still,
// the sound track beside the picture and the low-performance state.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "VideoFixture.h"
#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "sound/Sound.h"
#include "support/TestSupport.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraTimer.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"
#include "video/VideoClip.h"
#include "video/VideoLowPerformance.h"
#include "video/VideoPlayer.h"
#include "video/VideoWorkerThread.h"

namespace {

// A sound track that writes down what the player asks of it, with the clock's time.
class CRecordingSound : public zelsound::CSound {
 public:
  explicit CRecordingSound(moru_test::CFakeClock& clock) : m_clock(clock) {}
  bool Play(float fade) override { return Note("Play", fade); }
  bool Stop(float fade) override { return Note("Stop", fade); }
  bool Pause() override { return Note("Pause", 0); }
  bool SetVolume(float volume) override { return Note("SetVolume", volume); }
  std::vector<std::string> calls;

 private:
  // Writes entries such as Stop(1.00)@0.60, with the time counted from the creation of this sound.
  // The tests compare this text exactly or by its first ten characters, so a change of format
  // breaks them. It returns true, so the player sees every call succeed.
  bool Note(const char* what, float value) {
    char line[80];
    std::snprintf(line, sizeof line, "%s(%.2f)@%.2f", what, value, m_clock.Now() - m_start);
    calls.push_back(line);
    return true;
  }
  moru_test::CFakeClock& m_clock;
  // Must stay below m_clock: members are initialised in the order of declaration, and this one
  // reads the clock.
  double m_start = m_clock.Now();
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    video_test::CaptureLogs();
    // The level is set before the player is created and initialised, so that it starts with
    // decoding on the main thread.
    zelcore::CGlobalDevicePerformanceGetInstance()->SetPerformance(1, 1);
    m_player = std::make_unique<zelvideo::CVideoPlayer>();
    m_player->Init();
  }
  void TearDown() override {
    // The player goes first, while the global objects still exist. The rest is process-wide state
    // that would otherwise carry over into the next test.
    m_player.reset();
    zelcore::GlobalDevicePerformanceDestroy();
    zelcore::GlobalAverageFPSDestroy();
    zelvideo::ClearStateLowPerformance();
  }
  // Frames of dt seconds: the clock, the player's update and the picture copied, as a scene does.
  void Run(const wchar_t* name, double seconds, double dt = 1.0 / 60.0) {
    // The small margin absorbs rounding. Half a second at 1/60 is meant to be 30 frames, but the
    // summed steps may end just short of 0.5 and would then add one more.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      m_clock.Advance(dt);
      m_player->Update(static_cast<float>(dt));
      // Copying gives the shown picture back to the queue, so a run without it would soon have no
      // free frames to decode into.
      m_player->copyBuffer(name, m_pixels.data(), 64, 48, 4);
    }
  }
  // Gives -1 when there is no clip, a time that cannot be mistaken for a clip at its start.
  float ClipTime(const wchar_t* name) {
    zelvideo::CVideoClip* clip = m_player->FindClip(name);
    return clip && clip->GetTheoraClip() ? clip->GetTheoraClip()->getTimer()->getTime() : -1.0f;
  }

  // A sound track as the game sound system lends it: it outlives the player.
  CRecordingSound& Sound() { return m_sounds.emplace_back(m_clock); }

  // Declared before the sounds, which keep a reference to it, so it is destroyed after them.
  moru_test::CFakeClock m_clock;
  // A list, because the player and the tests hold references to its elements; a vector could move
  // them when another sound is added. Standing before m_player, it also outlives it.
  std::list<CRecordingSound> m_sounds;
  std::unique_ptr<zelvideo::CVideoPlayer> m_player;
  // Written with an explicit type so that 64 * 48 is the number of pixels; in plain braces it
  // would be a single element of that value.
  std::vector<uint32_t> m_pixels = std::vector<uint32_t>(64 * 48);
};

TEST_F(PlayerTest, ClipsAreKeyedByNameOrElseByPath) {
  const std::wstring flat = video_test::WideClip("flat30");
  EXPECT_TRUE(m_player->createClip(flat.c_str(), L"a"));
  EXPECT_FALSE(m_player->createClip(video_test::WideClip("flat30_narrow").c_str(), L"a")) << "a taken name";
  EXPECT_EQ(m_player->getWidth(L"a"), 64) << "the first clip stays";
  EXPECT_FALSE(m_player->createClip(L"/nonexistent.ogv", L"b"));
  // With no name given, the path itself becomes the key, as the next lookup shows. The same file
  // may be open under several keys.
  EXPECT_TRUE(m_player->createClip(flat.c_str(), nullptr));
  EXPECT_EQ(m_player->getHeight(flat.c_str()), 48);
  EXPECT_EQ(m_player->GetClipCount(), 2);
  EXPECT_EQ(m_player->GetManager()->getClipCount(), 2);
  // Removing a name also closes the decoder clip behind it, so the manager's count falls from 2 to
  // 1.
  m_player->removeClip(L"a");
  EXPECT_EQ(m_player->GetManager()->getClipCount(), 1);
  EXPECT_TRUE(video_test::MainLog().find("CLIP") == std::string::npos) << "createClip fails silently";
}

TEST_F(PlayerTest, AlphaClipsMustMatchTheirClip) {
  const struct {
    const char* file;
    const char* alpha;
    const char* warning;
  } cases[] = {
      {"flat30", "flat30_narrow", "ALPHA CLIP WIDTH MISMATCH"},
      {"flat30", "flat30_low", "ALPHA CLIP HEIGHT MISMATCH"},
      {"flat30", nullptr, "ALPHA CLIP CREATION PROBLEMS (FILE NOT FOUND?)"},
      {nullptr, "ramp30", "CLIP CREATION PROBLEMS (FILE NOT FOUND?)"},
  };
  for (const auto& c : cases) {
    const std::wstring file = c.file ? video_test::WideClip(c.file) : L"/nonexistent.ogv";
    const std::wstring alpha = c.alpha ? video_test::WideClip(c.alpha) : L"/nonexistent_alpha.ogv";
    EXPECT_FALSE(m_player->createAlphaClip(file.c_str(), alpha.c_str(), L"x")) << c.warning;
    EXPECT_NE(video_test::MainLog().find(c.warning), std::string::npos) << c.warning;
    // In each case one of the two files does open, and it must be closed again when the pair is
    // refused.
    EXPECT_EQ(m_player->GetManager()->getClipCount(), 0) << "both closed: " << c.warning;
  }
  // The name x is still free after four refusals, so a failed attempt does not occupy it. One
  // named clip with alpha counts as two in the manager.
  EXPECT_TRUE(m_player->createAlphaClip(video_test::WideClip("flat30").c_str(), video_test::WideClip("ramp30").c_str(),
                                        L"x"));
  EXPECT_EQ(m_player->GetManager()->getClipCount(), 2);
}

TEST_F(PlayerTest, GroupVolumesGrowAndReachTheirClips) {
  // Setting group 3 first extends the list to four entries, and the groups skipped on the way get
  // full volume.
  m_player->SetVolume(3, 0.5f);
  EXPECT_EQ(m_player->GetGroupVolumes(), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.5f}));
  // The default group is taken over when a clip is created, so it has to be set before createClip.
  m_player->SetDefaultVolumeIndex(3);
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
  zelvideo::CVideoClip* clip = m_player->FindClip(L"c");
  EXPECT_EQ(clip->GetIndexVolume(), 3);
  EXPECT_FLOAT_EQ(clip->GetVolumeIndex(), 0.5f);
  // A clip follows later changes of its group too, without being assigned again.
  m_player->SetVolume(3, 0.25f);
  EXPECT_FLOAT_EQ(clip->GetVolumeIndex(), 0.25f);
  for (int bad : {-1, 64}) {
    m_player->SetVolume(bad, 0.1f);
    m_player->SetIndexVolume(L"c", bad);
    m_player->SetDefaultVolumeIndex(bad);
  }
  EXPECT_EQ(m_player->GetGroupVolumes().size(), 4u) << "bad groups are ignored";
  EXPECT_EQ(clip->GetIndexVolume(), 3);
  EXPECT_EQ(m_player->GetDefaultVolumeIndex(), 3);
  EXPECT_NE(video_test::VideoLog().find("Invalid volume group 64"), std::string::npos);
}

TEST_F(PlayerTest, UnknownNamesAnswerNeutrally) {
  m_player->Play(L"none", nullptr);
  m_player->Stop(L"none", 1.0f);
  m_player->copyBuffer(L"none", m_pixels.data(), 64, 48, 4);
  EXPECT_EQ(m_player->GetTimeToDisplay(L"none"), 0.0f);
  // Stopped is answered with yes for an unknown name, so code that waits for a clip to end does
  // not wait forever.
  EXPECT_TRUE(m_player->isStopped(L"none"));
  EXPECT_FALSE(m_player->isPaused(L"none"));
  EXPECT_EQ(m_player->GetVolume(L"none"), 0.0f);
  EXPECT_EQ(m_player->getDuration(L"none"), 0.0f);
  EXPECT_FALSE(m_player->getBufferState(L"none"));
  EXPECT_FALSE(m_player->decodeFirstFrame(L"none"));
}

TEST_F(PlayerTest, ALoopWaitsForAFullQueueBeforeItsClockMoves) {
  // Both cases get one update of half a second. The looping clip stays at 0 because its queue is
  // not yet full, while the plain one takes the whole step and stands at 0.5.
  const struct {
    bool loop;
    float clockAfterFirstFrame;
  } cases[] = {{true, 0.0f}, {false, 0.5f}};
  for (const auto& c : cases) {
    ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
    if (c.loop) m_player->PlayLoop(L"c", nullptr);
    else m_player->Play(L"c", nullptr);
    // A frame of half a second while the queue is still empty.
    m_clock.Advance(0.5);
    m_player->Update(0.5f);
    EXPECT_FLOAT_EQ(ClipTime(L"c"), c.clockAfterFirstFrame) << "loop " << c.loop;
    m_player->removeClip(L"c");
  }
}

TEST_F(PlayerTest, AFadeOutStopsThePictureAtItsEnd) {
  const struct {
    const char* what;
    bool loop;
    double playFor;  // before the stop
    double stillPlaying, stoppedBy;  // after the stop
  } cases[] = {
      // 0.4 s left of the clip: the fade is cut to them.
      {"0.4 s before the end", false, 0.6, 0.3, 0.45},
      // Past the first pass the clock has outgrown the duration: the fade takes the time given.
      // Decoding on the main thread, a loop's clock (and its fade) waits a frame after each
      // picture shown, so a second of it takes about 1.5 s.
      {"a loop in its second pass", true, 2.5, 0.9, 1.6},
  };
  for (const auto& c : cases) {
    CRecordingSound& sound = Sound();
    ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
    if (c.loop) m_player->PlayLoop(L"c", &sound);
    else m_player->Play(L"c", &sound);
    Run(L"c", c.playFor);
    // Drops what Play caused, so that the first entry afterwards belongs to the Stop below.
    sound.calls.clear();
    m_player->Stop(L"c", 1.0f);
    ASSERT_FALSE(sound.calls.empty()) << c.what;
    // The sound is asked for the full fade of one second in both cases, even where the picture's
    // own fade is cut to the 0.4 s left.
    EXPECT_EQ(sound.calls.front().substr(0, 10), "Stop(1.00)") << c.what << ": at once";
    Run(L"c", c.stillPlaying);
    EXPECT_FALSE(m_player->isStopped(L"c")) << c.what;
    // The two runs bracket the end of the fade. In the first case the picture still plays 0.3 s
    // after the stop and has stopped another 0.15 s later.
    Run(L"c", c.stoppedBy - c.stillPlaying);
    EXPECT_TRUE(m_player->isStopped(L"c")) << c.what;
    m_player->removeClip(L"c");
  }
}

TEST_F(PlayerTest, TheSoundTrackFollowsThePicture) {
  CRecordingSound& sound = Sound();
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
  m_player->SetVolume(L"c", 0.75f);
  m_player->PlayLoop(L"c", 0.5f, &sound);
  // The order matters: the track is stopped first, then given the clip's volume and only then
  // started with the fade, so it is never heard at an old volume.
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"Stop(0.00)@0.00", "SetVolume(0.75)@0.00", "Play(0.50)@0.00"}));
  Run(L"c", 0.5);
  sound.calls.clear();
  m_player->Pause(L"c");
  m_player->UnPause(L"c");
  // Going on after a pause is a Play without fade and without a Stop before it. The clock does not
  // move between the two calls, so both carry 0.50.
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"Pause(0.00)@0.50", "Play(0.00)@0.50"}));
  sound.calls.clear();
  // The picture's second pass starts the sound again, once.
  ASSERT_LT(ClipTime(L"c"), 1.0f);
  Run(L"c", 1.5);
  // A loop's clock is not set back at the end of a pass but runs on beyond the duration of one
  // second. A value over 1.04 means that the second pass is more than one picture old.
  ASSERT_GT(ClipTime(L"c"), 1.04f);
  // Exactly one Stop and one Play: a restart repeated on each update of the second pass would add
  // more entries.
  ASSERT_EQ(sound.calls.size(), 2u);
  EXPECT_EQ(sound.calls[0].substr(0, 10), "Stop(0.00)");
  EXPECT_EQ(sound.calls[1].substr(0, 10), "Play(0.00)");
}

TEST_F(PlayerTest, TheFirstPictureIsAStillOfAStoppedClip) {
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
  ASSERT_TRUE(m_player->decodeFirstFrame(L"c"));
  EXPECT_TRUE(m_player->isStopped(L"c"));
  EXPECT_TRUE(m_player->getBufferState(L"c"));
  // A recognisable filling, so that the black pixels checked below must come from the copy.
  m_pixels.assign(m_pixels.size(), 0x12345678u);
  m_player->copyBuffer(L"c", m_pixels.data(), 64, 48, 4);
  EXPECT_EQ(m_pixels[0], 0xFF000000u) << "frame 0 is black, opaque";
  EXPECT_EQ(m_pixels[64 * 48 - 1], 0xFF000000u);
  EXPECT_FALSE(m_player->getBufferState(L"c")) << "a picture is copied once";
  // Updates alone must not start a clip of which only the first picture was decoded.
  Run(L"c", 0.5);
  EXPECT_TRUE(m_player->isStopped(L"c"));
}

TEST_F(PlayerTest, AnAlphaClipGivesThePictureItsAlpha) {
  ASSERT_TRUE(m_player->createAlphaClip(video_test::WideClip("flat30").c_str(), video_test::WideClip("ramp30").c_str(),
                                        L"c"));
  ASSERT_TRUE(m_player->decodeFirstFrame(L"c"));
  // A wider destination: the columns beyond the clip keep what they held.
  std::vector<uint32_t> pixels(80 * 48, 0x11223344u);
  // The destination is 80 pixels wide and the clip 64, so columns 64 to 79 of each row are not
  // written; pixel 70 stands for them.
  m_player->copyBuffer(L"c", pixels.data(), 80, 48, 4);
  // Alpha is the top byte of the pixel and comes from the brightness of the second file, a ramp
  // from dark to bright. The lower three bytes stay those of the first file, whose frame 0 is
  // black.
  EXPECT_LT(pixels[0] >> 24, 10u) << "the ramp's dark left edge is transparent";
  EXPECT_GT(pixels[63] >> 24, 240u) << "its right edge opaque";
  EXPECT_EQ(pixels[63] & 0xFFFFFFu, 0u) << "the colour is the clip's";
  EXPECT_EQ(pixels[70], 0x11223344u);
}

TEST_F(PlayerTest, LowPerformanceFollowsTheAverageFrameRate) {
  // The order of the steps is part of the test, because the state depends on the one before. At 30
  // it stays off, 19 turns it on, 50 is not enough to leave it and 51 is.
  const struct {
    int fps;
    bool on;
  } steps[] = {{30, false}, {19, true}, {50, true}, {51, false}};
  for (const auto& s : steps) {
    video_test::SetAverageFps(s.fps);
    zelvideo::UpdateStateLowPerformance();
    EXPECT_EQ(zelvideo::IsActiveStateLowPerformance(), s.on) << s.fps << " fps";
  }
}

TEST_F(PlayerTest, FrozenHoldsTheClockAndUnFrozenGoesOn) {
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
  m_player->Play(L"c", nullptr);
  Run(L"c", 0.25);
  const float before = ClipTime(L"c");
  m_player->Frozen();
  // Time and updates go on as usual here, so only the freeze can be what holds the clip's clock.
  Run(L"c", 0.25);
  EXPECT_FLOAT_EQ(ClipTime(L"c"), before);
  m_player->UnFrozen();
  Run(L"c", 0.25);
  // The quarter second spent frozen is not caught up. The tolerance is a little more than one
  // frame of 1/60 s.
  EXPECT_NEAR(ClipTime(L"c"), before + 0.25f, 0.02f);
}

TEST_F(PlayerTest, AskingTheDisplayTimeKeepsThePictureToCopyCurrent) {
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
  m_player->Play(L"c", nullptr);
  Run(L"c", 0.2);
  // A picture taken by the update and not copied yet; then the clock jumps past the queue.
  m_clock.Advance(1.0 / 60.0);
  m_player->Update(1.0f / 60.0f);
  ASSERT_TRUE(m_player->getBufferState(L"c"));
  TheoraVideoClip* theora = m_player->FindClip(L"c")->GetTheoraClip();
  // At 0.9 s the pictures still queued from around 0.2 s are all late, which makes the query below
  // drop them down to the last.
  theora->getTimer()->setTime(0.9f);
  const float shown = m_player->GetTimeToDisplay(L"c");
  // The late pictures were given back but the last: that one is the picture to copy.
  EXPECT_EQ(theora->getReadyFrameCount(), 1);
  m_player->copyBuffer(L"c", m_pixels.data(), 64, 48, 4);
  const int number = m_player->FindClip(L"c")->GetShownFrameNumber();
  // The display time of a picture is the end of its slot at 30 pictures a second: number 8 would
  // give 9 / 30 = 0.3.
  EXPECT_NEAR(shown, (number + 1) / 30.0f, 1e-4);
  // The grey of a flat30 picture tells its number, so this ties the copied pixels to the frame
  // whose time was reported.
  EXPECT_NEAR(int(m_pixels[0] & 0xFF), video_test::FlatGrey(number), 2);
  EXPECT_EQ(theora->getReadyFrameCount(), 0) << "the copied picture was given back";
}

}  // namespace
