// What is heard: the starter pack's sound table played on OpenAL Soft's wave back end, which
// records the mix into a WAV file in real time. The recording runs in a child process, because
// OpenAL Soft reads its configuration once; this process then reads the file, mixes it to mono
// and finds each tone's pitch and length.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "core/FolderFunctions.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundFixture.h"
#include "support/WaveFile.h"

namespace {

struct STone {
  double start, seconds, pitch;
};

// Runs of sound (5 ms windows above a threshold, gaps under 30 ms bridged), each with its pitch
// from the rising zero crossings of its middle 80 %.
std::vector<STone> FindTones(const std::vector<float>& mono, int rate) {
  const size_t window = size_t(rate) / 200;
  std::vector<bool> loud;
  for (size_t at = 0; at + window <= mono.size(); at += window) {
    double energy = 0.0;
    for (size_t i = at; i < at + window; ++i) energy += double(mono[i]) * mono[i];
    loud.push_back(std::sqrt(energy / double(window)) > 0.02);
  }
  std::vector<STone> tones;
  for (size_t w = 0; w < loud.size();) {
    if (!loud[w]) {
      ++w;
      continue;
    }
    size_t end = w, quiet = 0;
    for (size_t v = w; v < loud.size() && quiet < 6; ++v) {
      if (loud[v]) {
        end = v + 1;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    const size_t first = w * window, last = end * window;
    const size_t from = first + (last - first) / 10, to = last - (last - first) / 10;
    int rising = 0;
    for (size_t i = from + 1; i < to; ++i)
      if (mono[i - 1] < 0.0f && mono[i] >= 0.0f) ++rising;
    tones.push_back({double(first) / rate, double(last - first) / rate, rising / (double(to - from) / rate)});
    w = end;
  }
  return tones;
}

class HeardTest : public CSoundTest {};

TEST_F(HeardTest, StarterPackOnTheWaveBackEnd) {
  const std::string recording = moru_test::TestOutDir() + "/sound_heard.wav";
  if (!InChild()) {
    std::remove(recording.c_str());
    const std::string conf = Scratch("alsoft.conf");
    ASSERT_TRUE(moru_test::WriteFile(conf, "[general]\ndrivers=wave\n[wave]\nfile=" + recording + "\n"));
    // The driver list of the environment would override the file's.
    ASSERT_EQ(RunThisTestInChild({"-ALSOFT_DRIVERS", "ALSOFT_CONF=" + conf}), 0);
    moru_test::SWave wave;
    const std::string bytes = moru_test::ReadFile(recording);
    ASSERT_TRUE(moru_test::ReadWave(bytes, wave)) << recording;
    // The header was finished when the device closed.
    EXPECT_EQ(wave.riffSize, bytes.size() - 8);
    EXPECT_EQ(wave.dataSize, bytes.size() - wave.dataOffset);
    EXPECT_EQ(wave.rate, 44100);
    const std::vector<STone> tones = FindTones(wave.mono, wave.rate);
    ASSERT_EQ(tones.size(), 2u) << "a click and a streamed tone";
    EXPECT_NEAR(tones[0].pitch, 1200.0, 10.0);
    EXPECT_NEAR(tones[0].seconds, 0.15, 0.05);
    EXPECT_NEAR(tones[1].pitch, 523.0, 10.0);
    EXPECT_NEAR(tones[1].seconds, 3.0, 0.05);
    EXPECT_GT(tones[1].start - tones[0].start, 0.5);
    return;
  }
  // The child: the game's own sequence, the update thread running in real time.
  ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
  zelgame::CGameSoundSystem* game = zelgame::CGlobalGameSoundSystemGetInstance();
  ASSERT_EQ(game->Init(5, nullptr), 1);
  ASSERT_FALSE(game->IsErrorInitSystem());
  ASSERT_EQ(game->Load(L"DataUnpack\\Sounds\\Sounds.xml", nullptr), 1);
  zelsound::CSound* click = game->LockSound(L"Click");
  zelsound::CSound* music = game->LockSound(L"Music_Main");
  ASSERT_TRUE(click && music);
  EXPECT_FALSE(click->IsStream());
  EXPECT_TRUE(music->IsStream());
  game->UnlockSound(L"Click");
  game->UnlockSound(L"Music_Main");
  game->SetVolume(1, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(game->Play(L"Click", 0.0f, false), 1);
  game->Update();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_EQ(game->Play(L"Music_Main", 0.0f, false), 1);
  game->Update();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  while (game->IsState(L"Music_Main") == zelsound::SOURCE_PLAYING && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(game->IsState(L"Music_Main"), zelsound::SOURCE_STOPPED);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  zelgame::GlobalGameSoundSystemDestroy();
  zelsound::GlobalSoundSystemDestroy();
}

}  // namespace
