// The decoding worker on the real clock: when it starts, that decoding leaves the main thread,
// how finished and removed clips leave its list, its rest when idle, and a soak of two clips
// (MORU_VIDEO_SOAK_SECONDS, 3 by default; the thread-sanitizer run takes 30).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "VideoFixture.h"
#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "video/VideoClip.h"
#include "video/VideoPlayer.h"
#include "video/VideoWorkerThread.h"

namespace {

using Clock = std::chrono::steady_clock;

class WorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    video_test::CaptureLogs();
    // Made before any worker runs: the worker only reads it.
    zelcore::CGlobalAverageFPSGetInstance();
  }
  void TearDown() override {
    m_player.reset();
    zelcore::GlobalDevicePerformanceDestroy();
    zelcore::GlobalAverageFPSDestroy();
  }
  void MakePlayer(int level) {
    zelcore::CGlobalDevicePerformanceGetInstance()->SetPerformance(1, level);
    m_player = std::make_unique<zelvideo::CVideoPlayer>();
    m_player->Init();
  }
  // Main-thread frames of about 16 ms for `seconds`, copying the named clips' pictures.
  void Frames(double seconds, const std::vector<const wchar_t*>& names) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      m_player->Update(0.016f);
      for (const wchar_t* name : names) m_player->copyBuffer(name, m_pixels.data(), 64, 48, 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }

  std::unique_ptr<zelvideo::CVideoPlayer> m_player;
  std::vector<uint32_t> m_pixels = std::vector<uint32_t>(64 * 48);
};

TEST_F(WorkerTest, WhereDecodingRunsDependsOnTheDeviceLevel) {
  const struct {
    int level;
    bool worker;
  } cases[] = {{5, true}, {1, false}};
  for (const auto& c : cases) {
    MakePlayer(c.level);
    ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"c"));
    EXPECT_FALSE(m_player->GetWorker()->IsRunning()) << "not before the first play";
    m_player->PlayLoop(L"c", nullptr);
    EXPECT_EQ(m_player->GetWorker()->IsRunning(), c.worker) << "level " << c.level;
    // Until a picture was decoded (a loaded machine may take a while).
    for (int i = 0; i < 30 && m_player->FindClip(L"c")->GetDecodingThread() == std::thread::id(); ++i) {
      Frames(0.1, {L"c"});
    }
    const std::thread::id decoder = m_player->FindClip(L"c")->GetDecodingThread();
    if (c.worker) {
      EXPECT_NE(decoder, std::this_thread::get_id());
      EXPECT_EQ(decoder, m_player->GetWorker()->GetThreadId());
    } else {
      EXPECT_EQ(decoder, std::this_thread::get_id());
    }
    m_player.reset();
  }
}

TEST_F(WorkerTest, AFinishedClipLeavesTheListAndAnEmptyListRests) {
  MakePlayer(5);
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat10").c_str(), L"c"));
  m_player->Play(L"c", nullptr);
  EXPECT_EQ(m_player->GetWorker()->GetClipCount(), 1);
  // A third of a second of pictures; the worker drops the clip at its next pass after the end.
  for (int i = 0; i < 50 && m_player->GetWorker()->GetClipCount() > 0; ++i) Frames(0.1, {L"c"});
  EXPECT_TRUE(m_player->isStopped(L"c"));
  EXPECT_EQ(m_player->GetWorker()->GetClipCount(), 0);
  const long before = m_player->GetWorker()->GetPassCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const long passes = m_player->GetWorker()->GetPassCount() - before;
  EXPECT_GE(passes, 2);
  EXPECT_LE(passes, 6) << "one pass every 250 ms";
}

TEST_F(WorkerTest, ClipsRemovedWhileTheWorkerDecodes) {
  MakePlayer(5);
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"a"));
    ASSERT_TRUE(m_player->createAlphaClip(video_test::WideClip("flat30").c_str(),
                                          video_test::WideClip("ramp30").c_str(), L"b"));
    m_player->PlayLoop(L"a", nullptr);
    m_player->PlayLoop(L"b", nullptr);
    Frames(0.02 * (round % 4), {L"a", L"b"});
    m_player->removeClip(round % 2 ? L"a" : L"b");
    m_player->removeClip(round % 2 ? L"b" : L"a");
    EXPECT_EQ(m_player->GetWorker()->GetClipCount(), 0);
  }
}

TEST_F(WorkerTest, TwoClipsSoak) {
  const char* env = std::getenv("MORU_VIDEO_SOAK_SECONDS");
  const double seconds = env ? std::atof(env) : 3.0;
  MakePlayer(5);
  ASSERT_TRUE(m_player->createClip(video_test::WideClip("flat30").c_str(), L"a"));
  ASSERT_TRUE(m_player->createAlphaClip(video_test::WideClip("flat30").c_str(),
                                        video_test::WideClip("ramp30").c_str(), L"b"));
  m_player->PlayLoop(L"a", nullptr);
  m_player->PlayLoop(L"b", nullptr);
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int round = 0;
  while (Clock::now() < end) {
    Frames(0.25, {L"a", L"b"});
    switch (round++ % 5) {
      case 0: m_player->Pause(L"a"); break;
      case 1: m_player->UnPause(L"a"); break;
      case 2: m_player->Frozen(); break;
      case 3: m_player->UnFrozen(); break;
      default: m_player->Stop(L"b", 0.1f); m_player->PlayLoop(L"b", nullptr); break;
    }
    m_player->GetTimeToDisplay(L"b");
  }
  EXPECT_FALSE(m_player->isStopped(L"b"));
  EXPECT_GT(m_player->GetWorker()->GetPassCount(), 10);
}

}  // namespace
