// The sound system's device, life cycle and volume groups.
#include <AL/al.h>

#include <unistd.h>

#include "core/FolderFunctions.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundFixture.h"

namespace {

// Has no SetUp of its own, because the tests differ in how they bring the system up.
class SoundSystemTest : public CSoundTest {};

// No device hook is installed here, so Init takes the system's normal way to a device, on the null
// back end set for the test program.
TEST_F(SoundSystemTest, NullBackEndOpensTheDefaultDeviceWhenTheNamedOneIsMissing) {
  zelsound::CSoundSystemWinPC* system = System();
  system->SetUpdateThreadEnabled(false);
  ASSERT_TRUE(system->Init(5, "ignored"));
  EXPECT_FALSE(system->IsErrorInitSystem());
  EXPECT_EQ(system->GetNumSources(), 16);
  EXPECT_EQ(system->GetNumGroups(), 5);
  EXPECT_NE(system->GetDevice(), nullptr);
  const std::string log = SoundLog();
  EXPECT_EQ(Count(log, "No device \"Generic Software\": opened the default sound device"), 1) << log;
  EXPECT_EQ(Count(log, "Open sound device."), 0) << log;
}

TEST_F(SoundSystemTest, WithoutAnyBackEndTheGameRunsSilent) {
  // The body runs in two processes. The parent only starts the child with the changed driver list
  // and checks for exit code 0; all the checks below run in the child.
  if (!InChild()) {
    // A driver list that names no back end: no device opens at all.
    ASSERT_EQ(RunThisTestInChild({"ALSOFT_DRIVERS=nosuchdriver"}), 0);
    return;
  }
  zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
  EXPECT_EQ(game->Init(5, nullptr), 1);
  EXPECT_TRUE(game->IsErrorInitSystem());
  EXPECT_TRUE(System()->IsErrorInitSystem());
  const std::string log = SoundLog();
  // Said once, as information: no sound device is no fault of the program.
  EXPECT_EQ(Count(log, "No sound device: the game runs without sound."), 1) << log;
  EXPECT_EQ(Count(log, "#FF0000"), 0) << log;

  ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
  EXPECT_EQ(game->Load(L"DataUnpack\\Sounds\\Sounds.xml", nullptr), 1);
  // Every row of the starter table is an entry, silent.
  const std::string table = moru_test::ReadFile(std::string(MORU_DATA_OUT) + "/DataUnpack/Sounds/Sounds.xml");
  // The space after the tag name keeps a root element such as "<Sounds>" out of the count.
  size_t rows = 0;
  for (size_t at = table.find("<Sound "); at != std::string::npos; at = table.find("<Sound ", at + 1)) ++rows;
  EXPECT_GT(rows, 10u);
  EXPECT_EQ(game->GetEntries().size(), rows);
  // Without a device the play calls return 0, while Load and Update still report 1.
  EXPECT_EQ(game->Play(L"Click", 0.0f, false), 0);
  EXPECT_EQ(game->PlayLoop(L"Music_Main", 1.0f, true), 0);
  EXPECT_EQ(game->Update(), 1);
  EXPECT_EQ(game->IsState(L"Click"), zelsound::SOURCE_ERROR);
  EXPECT_EQ(game->GetTimeSoundPlay(L"Music_Main"), 0.0f);
  game->Release();
  // Loading, playing and releasing the silent sounds is no error either.
  EXPECT_EQ(Count(SoundLog(), "#FF0000"), 0) << SoundLog();
}

TEST_F(SoundSystemTest, InitAndReleaseCountReferences) {
  zelsound::CSoundSystemWinPC* system = InitLoopback(1);
  ASSERT_NE(system, nullptr);
  // One group was asked for, yet the system has two.
  EXPECT_EQ(system->GetNumGroups(), 2);
  // A second Init only raises the reference count; its group number 7 is ignored.
  EXPECT_TRUE(system->Init(7, nullptr));
  EXPECT_EQ(system->GetNumGroups(), 2);
  EXPECT_EQ(system->GetReferenceCount(), 2);
  // The count goes from 2 to 1 and then to 0, which is logged once. The system is still
  // initialised at 0; only the next Release closes the device.
  EXPECT_TRUE(system->Release());
  EXPECT_TRUE(system->Release());
  EXPECT_EQ(Count(SoundLog(), "ref = 0"), 1);
  EXPECT_TRUE(system->IsInitialised());
  EXPECT_NE(system->GetDevice(), nullptr);
  EXPECT_TRUE(system->Release());
  EXPECT_FALSE(system->IsInitialised());
  EXPECT_EQ(system->GetNumSources(), 0);
  EXPECT_EQ(system->GetDevice(), nullptr);
}

TEST_F(SoundSystemTest, DestroyingTheSystemClosesTheDeviceWhateverTheCount) {
  zelsound::CSoundSystemWinPC* system = InitLoopback();
  ASSERT_NE(system, nullptr);
  zelsound::CSound sound(0);
  ASSERT_TRUE(Load(sound, "tone440_1000ms_mono.ogg", 1));
  ASSERT_TRUE(sound.Play(50, 0.0f));
  // Only the sound is released. The system's own reference from Init is still held when it is
  // destroyed.
  sound.Release();
  zelsound::GlobalSoundSystemDestroy();
  // The context is gone with the device: nothing is current any more.
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(SoundSystemTest, GroupVolumesAreClampedAndOnlyKnownGroupsChange) {
  zelsound::CSoundSystemWinPC* system = InitLoopback(3);
  ASSERT_NE(system, nullptr);
  system->SetVolume(1, 1.5f);
  EXPECT_EQ(system->GetGroupVolume(1), 1.0f);
  system->SetVolume(1, -0.2f);
  EXPECT_EQ(system->GetGroupVolume(1), 0.0f);
  // With three groups the valid numbers are 0 to 2, so this call and the next must be ignored
  // without harm.
  system->SetVolume(-1, 0.5f);
  system->SetVolume(3, 0.5f);
  system->SetVolume(0, 0.5f);
  EXPECT_EQ(system->GetGroupVolume(0), 0.5f);
  // While the system is frozen a group volume cannot be changed: group 2 keeps its initial 1.0.
  system->Frozen();
  system->SetVolume(2, 0.25f);
  EXPECT_EQ(system->GetGroupVolume(2), 1.0f);
}

TEST_F(SoundSystemTest, GroupVolumeReachesPlayingSoundsAndMutingWaitsForTheNextApply) {
  zelsound::CSoundSystemWinPC* system = InitLoopback();
  ASSERT_NE(system, nullptr);
  zelsound::CSound sound(2);
  ASSERT_TRUE(Load(sound, "tone440_1000ms_mono.ogg", 1));
  ASSERT_TRUE(sound.SetVolume(0.5f));
  ASSERT_TRUE(sound.Play(50, 0.0f));
  // The source's gain is the sound's volume times its group's: 0.5 * 1.0 here, and 0.5 * 0.5 =
  // 0.25 once the group is lowered.
  EXPECT_FLOAT_EQ(GainOf(sound), 0.5f);
  system->SetVolume(2, 0.5f);
  EXPECT_FLOAT_EQ(GainOf(sound), 0.25f);
  // Muting does not touch the gain of a playing source by itself. The gain becomes 0 when the
  // sound's volume is next applied, even with an unchanged value.
  system->FrozenVolume();
  EXPECT_FLOAT_EQ(GainOf(sound), 0.25f);
  sound.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(GainOf(sound), 0.0f);
  system->UnFrozenVolume();
  // The volume is clamped to 1.0 and multiplied by the group's 0.5, which gives the gain of 0.5.
  sound.SetVolume(1.7f);
  EXPECT_EQ(sound.GetVolume(), 1.0f);
  EXPECT_FLOAT_EQ(GainOf(sound), 0.5f);
}

// Uses no loopback device, so the null back end runs in real time, while fades still follow the
// fake clock.
TEST_F(SoundSystemTest, UpdateThreadAdvancesFadesOnItsOwn) {
  zelsound::CSoundSystemWinPC* system = System();
  ASSERT_TRUE(system->Init(5, nullptr));  // null back end, thread running
  zelsound::CSound sound(0);
  ASSERT_TRUE(Load(sound, "tone330_6000ms_stereo.ogg", 1));
  ASSERT_TRUE(sound.Play(50, 0.4f));
  // 1.0 s is more than the 0.4 s fade, so a single pass of the thread can finish it. The loop
  // below waits for that pass in steps of 20 ms, 2 s at most.
  m_clock.Advance(1.0);
  // The thread's next pass sees the whole fade elapsed.
  for (int i = 0; i < 100 && sound.IsFadingIn(); ++i) usleep(20000);
  EXPECT_FALSE(sound.IsFadingIn());
  EXPECT_FLOAT_EQ(GainOf(sound), 1.0f);
  sound.Release();
  // After one Init the first Release brings the count to 0 and the second shuts the system down,
  // as in InitAndReleaseCountReferences.
  EXPECT_TRUE(system->Release());
  EXPECT_TRUE(system->Release());
}

}  // namespace
