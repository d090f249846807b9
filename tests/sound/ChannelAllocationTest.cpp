// Channels by priority: sixteen slots shared by every sound; done beats free beats stealing.
#include <AL/al.h>

#include <memory>
#include <vector>

#include "sound/SoundFixture.h"

namespace {

// Twenty sounds share one tone file, so a test can fill the sixteen slots and still have four
// loaded sounds left to compete for them. Tests start sounds through Play and then read the slot
// table back, because the slot index shows which rule of the channel search was applied.
class ChannelAllocationTest : public CSoundTest {
 protected:
  void SetUp() override {
    ASSERT_NE(InitLoopback(), nullptr);
    for (int i = 0; i < 20; ++i) {
      m_sounds.emplace_back(new zelsound::CSound(0));
      ASSERT_TRUE(Load(*m_sounds.back(), "tone440_1000ms_mono.ogg", 1));
    }
  }
  void TearDown() override { m_sounds.clear(); }

  // Slot of a sound, -1 when it holds none.
  int SlotOf(const zelsound::CSound* sound) {
    // Slots are matched by pointer, so two sounds loaded from the same file stay distinct.
    const std::vector<zelsound::SSoundSource>& slots = System()->GetSources();
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].sound == sound) return int(i);
    return -1;
  }
  // The first 16 sounds play with these priorities (slot i holds sound i).
  void FillSlots(const std::vector<int>& priorities) {
    // The slot check after each Play matters: later tests name a victim by its slot index, which
    // only works while slot i holds sound i. The list needs at least 16 entries.
    for (int i = 0; i < 16; ++i) {
      ASSERT_TRUE(m_sounds[i]->Play(priorities[size_t(i)], 0.0f));
      ASSERT_EQ(SlotOf(m_sounds[i].get()), i);
    }
  }

  std::vector<std::unique_ptr<zelsound::CSound>> m_sounds;
};

struct SStealCase {
  int request;
  int expectedSlot;  // -1: no channel
};

class ChannelStealTest : public ChannelAllocationTest, public ::testing::WithParamInterface<SStealCase> {};

// A smaller number is more important, and a request steals only from a slot that is strictly less
// important. Against sixteen slots at 50, a request at 40 takes slot 0, while 50 and 60 get
// nothing. From 100 up the hundred does not count in this ranking: 140 competes as 40 and steals,
// 150 competes as 50 and fails.
TEST_P(ChannelStealTest, SixteenPlayingAtFifty) {
  FillSlots(std::vector<int>(16, 50));
  zelsound::CSound& late = *m_sounds[16];
  const SStealCase c = GetParam();
  const bool played = late.Play(c.request, 0.0f);
  EXPECT_EQ(SlotOf(&late), c.expectedSlot);
  const std::string log = SoundLog();
  if (c.expectedSlot < 0) {
    EXPECT_FALSE(played);
    EXPECT_EQ(Count(log, "No find free channel."), 1) << log;
    EXPECT_EQ(Count(log, "1 No find channel for Sound = "), 1) << log;
    EXPECT_EQ(Count(log, "tone440_1000ms_mono.ogg"), 1) << log;
  } else {
    EXPECT_TRUE(played);
    EXPECT_EQ(late.IsState(), zelsound::SOURCE_PLAYING);
    // The sound that lost its slot reports stopped and has no channel from now on.
    EXPECT_EQ(m_sounds[size_t(c.expectedSlot)]->IsState(), zelsound::SOURCE_STOPPED);
  }
}

INSTANTIATE_TEST_SUITE_P(Priorities, ChannelStealTest,
                         ::testing::Values(SStealCase{60, -1}, SStealCase{50, -1}, SStealCase{40, 0},
                                           SStealCase{140, 0}, SStealCase{150, -1}));

TEST_F(ChannelAllocationTest, TheLeastImportantSlotIsTakenFirstAmongEqualsTheFirst) {
  // With 70, 90, 90 and then thirteen 50s, the three steals must go to slots 1, 2 and 0. Each
  // thief plays at 10, so a slot already stolen is never the worst one at the next request.
  std::vector<int> priorities(16, 50);
  priorities[0] = 70;
  priorities[1] = 90;
  priorities[2] = 90;
  FillSlots(priorities);
  ASSERT_TRUE(m_sounds[16]->Play(10, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[16].get()), 1);
  // The next steal takes the other 90, then the 70.
  ASSERT_TRUE(m_sounds[17]->Play(10, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[17].get()), 2);
  ASSERT_TRUE(m_sounds[18]->Play(10, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[18].get()), 0);
}

TEST_F(ChannelAllocationTest, DoneBeatsFreeAndFreeBeatsStealing) {
  // Slots 0 and 1 are taken; slot 1's sound ends; the rest are free.
  ASSERT_TRUE(m_sounds[0]->Play(50, 0.0f));
  zelsound::CSound shortSound(0);
  ASSERT_TRUE(Load(shortSound, "click1500_120ms_mono.ogg", 1));
  ASSERT_TRUE(shortSound.Play(50, 0.0f));
  ASSERT_EQ(SlotOf(&shortSound), 1);
  // 0.3 s outlasts the 120 ms click but not the 1000 ms tone, which leaves slot 1 done and slot 0
  // still playing.
  Render(0.3);
  ASSERT_EQ(shortSound.IsState(), zelsound::SOURCE_STOPPED);
  ASSERT_EQ(m_sounds[0]->IsState(), zelsound::SOURCE_PLAYING);
  // 99 is less important than the 50 in slot 0, so this request could not have stolen anything.
  ASSERT_TRUE(m_sounds[1]->Play(99, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[1].get()), 1) << "a done slot comes before a free one";
  // 10 outranks both the 50 in slot 0 and the 99 in slot 1, so landing in slot 2 shows that
  // priority is not compared while a slot is free.
  ASSERT_TRUE(m_sounds[2]->Play(10, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[2].get()), 2) << "a free slot comes before stealing";
  EXPECT_EQ(Count(SoundLog(), "No find free channel."), 0);
}

TEST_F(ChannelAllocationTest, ASoundThatHoldsASlotGetsItsChannelBackUnstopped) {
  ASSERT_TRUE(m_sounds[0]->Play(50, 0.0f));
  ASSERT_TRUE(m_sounds[1]->Play(50, 0.0f));
  Render(0.1);
  // Playing already: not restarted, only the slot's priority changes.
  ASSERT_TRUE(m_sounds[1]->Play(30, 0.0f));
  EXPECT_EQ(SlotOf(m_sounds[1].get()), 1);
  EXPECT_EQ(System()->GetSources()[1].priority, 30);
  ALfloat offset = 0.0f;
  // A restart would have put the offset back near 0; about 0.1 s is what was rendered before the
  // second Play.
  alGetSourcef(SourceOf(*m_sounds[1]), AL_SEC_OFFSET, &offset);
  EXPECT_NEAR(offset, 0.1f, 0.02f);
}

// 99 and 100 sit on either side of the limit. The sound at 50 is below it too, but it was already
// paused, so UnFrozen has to tell its own pauses from the caller's.
TEST_F(ChannelAllocationTest, FrozenPausesBelowOneHundredAndUnfrozenResumesOnlyThose) {
  ASSERT_TRUE(m_sounds[0]->Play(99, 0.0f));
  ASSERT_TRUE(m_sounds[1]->Play(100, 0.0f));
  ASSERT_TRUE(m_sounds[2]->Play(50, 0.0f));
  ASSERT_TRUE(m_sounds[2]->Pause());  // paused by the caller before the freeze
  System()->Frozen();
  EXPECT_EQ(SourceStateOf(*m_sounds[0]), AL_PAUSED);
  EXPECT_EQ(SourceStateOf(*m_sounds[1]), AL_PLAYING);
  EXPECT_EQ(m_sounds[0]->IsState(), zelsound::SOURCE_PAUSED);
  System()->UnFrozen();
  EXPECT_EQ(SourceStateOf(*m_sounds[0]), AL_PLAYING);
  EXPECT_EQ(SourceStateOf(*m_sounds[2]), AL_PAUSED);
}

TEST_F(ChannelAllocationTest, StatesWithoutASlotAndWithoutASystem) {
  zelsound::CSound idle(0);
  EXPECT_EQ(idle.IsState(), zelsound::SOURCE_NOT_INIT);
  EXPECT_EQ(m_sounds[5]->IsState(), zelsound::SOURCE_STOPPED);  // loaded, no slot
  EXPECT_TRUE(idle.Play(50, 0.0f));                             // ignored, true
  EXPECT_EQ(SlotOf(&idle), -1);
  // The sounds go before the system they were loaded into. Release is then called twice to check
  // that it can be repeated, and System() must still answer afterwards, with LoadSound returning
  // false.
  m_sounds.clear();
  System()->Release();
  System()->Release();
  zelsound::CSound after(0);
  EXPECT_EQ(after.IsState(), zelsound::SOURCE_NOT_INIT);
  EXPECT_FALSE(System()->LoadSound(WFixture("tone440_1000ms_mono.ogg").c_str(), &after, 1, 1, 0));
}

}  // namespace
