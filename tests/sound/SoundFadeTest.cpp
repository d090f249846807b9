// Fades, stops and freezing on the fake clock: each Pass is one 200 ms step of the update
// thread, with 200 ms of mixing.
#include <AL/al.h>

#include "core/FolderFunctions.h"
#include "sound/GManagerAmbientSound.h"
#include "sound/GManagerSound.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundFixture.h"

namespace {

// Every test here begins with a loopback sound system and the 6 s stereo tone in m_sound. The
// update thread is off, so a fade moves only when a test calls Pass.
class SoundFadeTest : public CSoundTest {
 protected:
  void SetUp() override {
    // The system must be up before Load, which goes through it. A failed ASSERT in SetUp makes
    // gtest skip the test body.
    ASSERT_NE(InitLoopback(), nullptr);
    ASSERT_TRUE(Load(m_sound, "tone330_6000ms_stereo.ogg", 1));
  }
  // Releases the sound while the sound system still exists; the base class destructor destroys
  // that system afterwards.
  void TearDown() override { m_sound.Release(); }

  zelsound::CSound m_sound{0};
};

// The gain follows elapsed clock time over fade time: after pass 3 it is 0.6 s / 2.0 s = 0.3.
TEST_F(SoundFadeTest, FadeInRisesLinearlyToFullInTenPasses) {
  ASSERT_TRUE(m_sound.Play(50, 2.0f));
  EXPECT_FLOAT_EQ(GainOf(m_sound), 0.0f);
  for (int pass = 1; pass <= 10; ++pass) {
    Pass();
    EXPECT_NEAR(GainOf(m_sound), pass / 10.0f, 1e-4f) << "pass " << pass;
  }
  EXPECT_FALSE(m_sound.IsFadingIn());
  // A finished fade-in alone does not take the sound out of the active sounds.
  EXPECT_EQ(System()->GetActiveSounds().size(), 1u);
}

// The fade-out keeps the slope of a full fade instead of stretching over the remaining gain: from
// 0.4 with a 1 s fade it loses 0.2 a pass, so it ends after 0.4 s, not after 1 s.
TEST_F(SoundFadeTest, StopDuringAFadeInFallsFromWhereItWas) {
  ASSERT_TRUE(m_sound.Play(50, 1.0f));
  Pass();
  Pass();
  EXPECT_NEAR(GainOf(m_sound), 0.4f, 1e-4f);
  ASSERT_TRUE(m_sound.Stop(1.0f));
  EXPECT_TRUE(m_sound.IsFadingOut());
  EXPECT_EQ(m_sound.IsState(), zelsound::SOURCE_FADING_OUT);
  ASSERT_TRUE(m_sound.Stop(1.0f));  // a second stop changes nothing
  Pass();
  EXPECT_NEAR(GainOf(m_sound), 0.2f, 1e-4f);
  Pass();
  EXPECT_FALSE(m_sound.IsFadingOut());
  EXPECT_EQ(m_sound.IsState(), zelsound::SOURCE_STOPPED);
  EXPECT_TRUE(System()->GetActiveSounds().empty());
}

TEST_F(SoundFadeTest, StopAtOnceOnAPausedSoundAndPauseDuringAFadeOut) {
  ASSERT_TRUE(m_sound.Play(50, 0.0f));
  ASSERT_TRUE(m_sound.Stop(1.0f));
  // No pass has run since Stop, so the fade-out is still under way. Pause reports success but
  // leaves the source playing.
  ASSERT_TRUE(m_sound.Pause());
  EXPECT_EQ(SourceStateOf(m_sound), AL_PLAYING) << "a fading-out sound does not pause";
  zelsound::CSound other(0);
  ASSERT_TRUE(Load(other, "tone440_1000ms_mono.ogg", 1));
  ASSERT_TRUE(other.Play(50, 0.0f));
  ASSERT_TRUE(other.Pause());
  EXPECT_EQ(other.IsState(), zelsound::SOURCE_PAUSED);
  // A fade time of 0 stops without waiting for an update pass, even from the paused state.
  ASSERT_TRUE(other.Stop(0.0f));
  EXPECT_EQ(other.IsState(), zelsound::SOURCE_STOPPED);
}

TEST_F(SoundFadeTest, PlayResumesAPausedSoundWhereItWas) {
  ASSERT_TRUE(m_sound.Play(50, 0.0f));
  // Render moves only the mixer; the clock stands still and no update pass runs. The second half
  // second is mixed while paused and must not move the offset.
  Render(0.5);
  ASSERT_TRUE(m_sound.Pause());
  Render(0.5);
  ASSERT_TRUE(m_sound.Play(50, 0.0f));
  ALfloat offset = 0.0f;
  alGetSourcef(SourceOf(m_sound), AL_SEC_OFFSET, &offset);
  EXPECT_NEAR(offset, 0.5f, 0.03f);
  // Stop rewinds where Pause does not, so the next Play starts from offset 0.
  m_sound.Stop(0.0f);
  ASSERT_TRUE(m_sound.Play(50, 0.0f));
  alGetSourcef(SourceOf(m_sound), AL_SEC_OFFSET, &offset);
  EXPECT_NEAR(offset, 0.0f, 0.03f);
}

TEST_F(SoundFadeTest, WhileFrozenOnlyPrioritiesFromOneHundredPlay) {
  zelsound::CSound high(0);
  ASSERT_TRUE(Load(high, "tone440_1000ms_mono.ogg", 1));
  System()->Frozen();
  // Play returns true although the frozen system does not start the sound, so the state has to be
  // checked as well.
  EXPECT_TRUE(m_sound.Play(50, 0.0f));
  EXPECT_EQ(m_sound.IsState(), zelsound::SOURCE_STOPPED);
  EXPECT_TRUE(high.Play(150, 0.0f));
  EXPECT_EQ(high.IsState(), zelsound::SOURCE_PLAYING);
  EXPECT_EQ(SourceStateOf(high), AL_PLAYING);
  System()->UnFrozen();
}

TEST_F(SoundFadeTest, AmbientSoundRestartsAPeriodAfterEachEnd) {
  // The table is loaded by a relative path. The fixture's destructor puts the old current folder
  // back.
  ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
  zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
  ASSERT_EQ(game->Load(L"DataUnpack/Sounds/Sounds.xml", nullptr), 1);
  zelgame::CGManagerAmbientSound ambient;
  ambient.AddSound(L"Click", 1.0f, 5.0f, 0, 0.0f, 0.0f);
  ambient.StartSounds();
  std::vector<double> starts;
  bool wasPlaying = false;
  // 12 s in frames of 0.1 s; the click lasts 0.15 s.
  for (int frame = 1; frame <= 120; ++frame) {
    // The order within a frame matters: UpdateSounds requests a sound that is due, game->Update
    // starts it, and Pass mixes it before the state is read.
    ambient.UpdateSounds(0.1f);
    game->Update();
    Pass(0.1);
    const bool playing = game->IsState(L"Click") == zelsound::SOURCE_PLAYING;
    // Counts only the change from silent to playing, since one click can span two frames. Starts
    // fall near 5.0 and 10.2 s; a third, near 15.4 s, lies beyond the 12 s.
    if (playing && !wasPlaying) starts.push_back(frame * 0.1);
    wasPlaying = playing;
  }
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[0], 5.0, 0.15);
  // It ended about 0.2 s after it started, then waited the whole period again.
  EXPECT_NEAR(starts[1] - starts[0], 5.2, 0.25);
  // A period of 0 is raised to 0.1 s, and the first entry, which held 5.0, shows the new value.
  ambient.AddSound(L"Click", 1.0f, 0.0f, 0, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(ambient.GetSounds()[0].period, 0.1f);
  EXPECT_EQ(ambient.GetSounds()[0].looped, 0);
  ambient.Clear();
  game->Release();
}

TEST_F(SoundFadeTest, SoundManagerForgetsEndedSoundsAndRestartsOnlyWhenForced) {
  ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
  zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
  ASSERT_EQ(game->Load(L"DataUnpack/Sounds/Sounds.xml", nullptr), 1);
  zelgame::CGManagerSound sounds;
  sounds.AddSound(L"Karta_pereletaet", 1.0f, 0.0f, false);
  game->Update();
  Render(0.1);
  ASSERT_EQ(game->IsState(L"Karta_pereletaet"), zelsound::SOURCE_PLAYING);
  sounds.AddSound(L"Karta_pereletaet", 1.0f, 0.0f, false);
  EXPECT_EQ(game->GetQueueSize(), 0u) << "a playing sound is left alone";
  // Forcing queues the sound again although it is playing. The name is still held once, as the
  // size check below shows.
  sounds.AddSound(L"Karta_pereletaet", 1.0f, 0.0f, true);
  EXPECT_EQ(game->GetQueueSize(), 1u);
  game->Update();
  EXPECT_EQ(sounds.GetNames().size(), 1u);
  Render(0.4);
  // The restarted sound has ended in the mixer by now; UpdateSounds notices this and drops its
  // name.
  sounds.UpdateSounds();
  EXPECT_TRUE(sounds.GetNames().empty());
  sounds.AddSound(L"Karta_pereletaet", 1.0f, 0.0f, false);
  // The sound was added but game->Update has not run since, so StopSounds has to forget a name
  // whose sound is not yet playing.
  sounds.StopSounds(0.0f);
  EXPECT_TRUE(sounds.GetNames().empty());
  game->Release();
}

}  // namespace
