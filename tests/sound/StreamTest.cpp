// Streams: three 256 KiB buffers queued on the source and refilled by the update passes.
#include <AL/al.h>

#include "sound/SoundBufferStreamWinPC.h"
#include "sound/SoundChannelWinPC.h"
#include "sound/SoundFixture.h"

namespace {

// Starts the loopback system but loads nothing, since each test picks its own file and flags.
class StreamTest : public CSoundTest {
 protected:
  void SetUp() override { ASSERT_NE(InitLoopback(), nullptr); }
  // Returns the channel object, for calls that SourceOf's bare OpenAL name does not allow; null
  // when no slot holds the sound.
  zelsound::CSoundChannelWinPC* ChannelOf(zelsound::CSound& sound) {
    for (const zelsound::SSoundSource& slot : System()->GetSources())
      if (slot.sound == &sound) return static_cast<zelsound::CSoundChannelWinPC*>(slot.channel);
    return nullptr;
  }
  static int Looping(uint32_t source) {
    // Stays -1 if the query fails, so a failure is not mistaken for looping being off.
    ALint looping = -1;
    alGetSourcei(source, AL_LOOPING, &looping);
    return looping;
  }
};

TEST_F(StreamTest, ALoopedShortStreamNeverRunsDryAcrossItsEnd) {
  zelsound::CSound sound(0);
  ASSERT_TRUE(Load(sound, "tone660_2500ms_stereo.ogg", 0));
  ASSERT_TRUE(sound.IsStream());
  ASSERT_TRUE(sound.PlayLoop(50, 0.0f));
  // At 44.1 kHz in 16-bit stereo a block of 262144 bytes lasts about 1.49 s, so 2.5 s fill one
  // block and part of a second.
  EXPECT_EQ(QueuedOf(sound), 2) << "2.5 s is two blocks";
  float last = 0.0f;
  // 40 passes of 0.2 s make 8 s, a little over three rounds of the 2.5 s file.
  for (int pass = 0; pass < 40; ++pass) {
    Pass();
    ASSERT_EQ(SourceStateOf(sound), AL_PLAYING) << "pass " << pass;
    ASSERT_GE(QueuedOf(sound), 1);
    // The stream loops by queuing its start again. With AL_LOOPING set, OpenAL would repeat the
    // queue itself and never report a buffer as processed, so nothing would be refilled.
    EXPECT_EQ(Looping(SourceOf(sound)), 0);
    // The play time runs on across the file's end: after 8 s it is 8.0, not the position within
    // the current round.
    const float played = sound.GetTimePlay();
    EXPECT_GE(played, last);
    last = played;
  }
  EXPECT_NEAR(last, 8.0f, 0.05f);
  EXPECT_GT(last, 2.5f * 3);
  EXPECT_EQ(sound.IsState(), zelsound::SOURCE_PLAYING);
  sound.Release();
}

TEST_F(StreamTest, AnUnloopedStreamStopsOnlyAfterItsLastBuffer) {
  zelsound::CSound sound(0);
  ASSERT_TRUE(Load(sound, "tone330_6000ms_stereo.ogg", 0));
  ASSERT_TRUE(sound.Play(50, 0.0f));
  EXPECT_EQ(QueuedOf(sound), 3);
  // Switching the loop flag on and off during play must not leave AL_LOOPING set on the source.
  sound.SetLoop(true);
  sound.SetLoop(false);
  EXPECT_EQ(Looping(SourceOf(sound)), 0);
  double stoppedAt = 0.0;
  // A value of 0.0 means still playing. The end is noticed only at a pass, so the time is a
  // multiple of 0.2 s, and the upper limit leaves two passes after the 6 s.
  for (int pass = 1; pass <= 40 && stoppedAt == 0.0; ++pass) {
    Pass();
    if (sound.IsState() != zelsound::SOURCE_PLAYING) stoppedAt = pass * 0.2;
  }
  EXPECT_GE(stoppedAt, 6.0);
  EXPECT_LE(stoppedAt, 6.4);
  EXPECT_EQ(sound.IsState(), zelsound::SOURCE_STOPPED);
  EXPECT_TRUE(System()->GetActiveSounds().empty());
  // The stream closed and gave back its buffers.
  ASSERT_NE(ChannelOf(sound), nullptr);
  // The stopped sound still holds its channel, so 0 means an emptied queue; without a channel the
  // result would be -1.
  EXPECT_EQ(QueuedOf(sound), 0);
  sound.Release();
}

TEST_F(StreamTest, AStreamThatRanDryStillCountsAsPlayingForItsChannel) {
  zelsound::CSound sound(0);
  ASSERT_TRUE(Load(sound, "tone330_6000ms_stereo.ogg", 0));
  ASSERT_TRUE(sound.Play(50, 0.0f));
  // Render runs no update pass, so the source plays out its queue and OpenAL stops it.
  Render(5.0);  // more than the three queued blocks, no refill
  zelsound::CSoundChannelWinPC* channel = ChannelOf(sound);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(SourceStateOf(sound), AL_STOPPED);
  // With true, a stream whose source ran dry counts as playing, so it is not taken for finished;
  // with false, the source's own state shows through.
  EXPECT_EQ(channel->GetState(true), zelsound::SOURCE_PLAYING);
  EXPECT_EQ(channel->GetState(false), zelsound::SOURCE_STOPPED);
  // The next pass refills it and starts the source again.
  m_clock.Advance(0.2);
  // Runs the update without rendering first, so the state read next comes from the restart alone.
  System()->UpdateActiveSound();
  EXPECT_EQ(SourceStateOf(sound), AL_PLAYING);
  sound.Release();
}

TEST_F(StreamTest, StreamOrBufferByCachedFlagAndExtension) {
  zelsound::CSound caps(0), wav(0), wavStream(0);
  // The upper-case extension must be recognised as well.
  ASSERT_TRUE(Load(caps, "CAPS550.OGG", 0));
  EXPECT_TRUE(caps.IsStream());
  ASSERT_TRUE(Load(wav, "tone770_400ms_mono.wav", 0, 1, 0));
  EXPECT_FALSE(wav.IsStream()) << "a \".wav\" without the stream flag plays from a buffer";
  ASSERT_TRUE(wav.Play(50, 0.0f));
  EXPECT_EQ(SourceStateOf(wav), AL_PLAYING);
  ALint buffer = 0, size = 0;
  // A sound played from a buffer has that buffer attached to its source, so its size can be read
  // there: 17640 samples of 2 bytes are 35280 bytes.
  alGetSourcei(SourceOf(wav), AL_BUFFER, &buffer);
  alGetBufferi(ALuint(buffer), AL_SIZE, &size);
  EXPECT_EQ(size, 17640 * 2) << "0.4 s of 16-bit mono from ALUT";
  // A stream of a ".wav" cannot play.
  ASSERT_TRUE(Load(wavStream, "tone770_400ms_mono.wav", 0, 1, 1));
  EXPECT_TRUE(wavStream.IsStream());
  // The result is not checked; the failure shows in the log line and in the state.
  wavStream.Play(50, 0.0f);
  EXPECT_EQ(Count(SoundLog(), "CSoundBufferStreamWinPC::Load. Load file"), 1);
  EXPECT_NE(wavStream.IsState(), zelsound::SOURCE_PLAYING);
  ASSERT_TRUE(caps.Play(50, 0.0f));
  EXPECT_EQ(caps.IsState(), zelsound::SOURCE_PLAYING);
  EXPECT_EQ(System()->GetCountOpenStream(), 2);
}

TEST_F(StreamTest, ChannelAndStreamEdges) {
  zelsound::CSoundChannelWinPC channel(3);
  // An empty name gives no source, and the calls below must cope with a channel in that condition.
  EXPECT_FALSE(channel.Init(L"", true));
  EXPECT_EQ(channel.GetSourceAL(), 0u);
  EXPECT_EQ(channel.GetState(true), zelsound::SOURCE_ERROR);
  EXPECT_FALSE(channel.SetChannelParam(1));
  EXPECT_EQ(channel.GetChannelParam(), 0.0f);

  zelsound::CSoundBufferStreamWinPC stream;
  EXPECT_TRUE(stream.Load(L"/no/such/file.ogg")) << "an \".ogg\" is set, not opened";
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_FALSE(stream.Load(WFixture("tone770_400ms_mono.wav").c_str()));
  EXPECT_FALSE(stream.Load(L"a.mp3"));
  EXPECT_TRUE(stream.Load(WFixture("tone440_1000ms_mono.ogg").c_str()));
  uint32_t buffer = 0;
  // ReadBlock hands back the buffer's name through its argument. One second of 16-bit mono at 44.1
  // kHz is 88200 bytes, well below a block of 262144, so the second call finds the end.
  EXPECT_EQ(stream.ReadBlock(buffer), zelsound::CSoundBufferStreamWinPC::READ_FILLED);
  EXPECT_NE(buffer, 0u);
  EXPECT_EQ(stream.ReadBlock(buffer), zelsound::CSoundBufferStreamWinPC::READ_END) << "1 s of mono fits one block";
  EXPECT_TRUE(stream.SetBufferFree(buffer));
  // A buffer name that does not belong to the stream is refused.
  EXPECT_FALSE(stream.SetBufferFree(buffer + 1000));
  stream.CloseStream();
  stream.DeleteBuffers();
}

}  // namespace
