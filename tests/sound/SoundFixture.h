// Shared by the sound tests: a scratch folder with the main and sound logs, a fresh file
// system, the fake clock, and a sound system on OpenAL Soft. Most tests play on a loopback
// device that mixes only when the test renders, so mixer time passes in steps the test makes
// (Pass: render 0.2 s, advance the clock, run the update pass the thread would run). Tests that
// need a back end of their own run in a child process of the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundSystemWinPC.h"
#include "support/TestSupport.h"

class CSoundTest : public ::testing::Test {
 protected:
  CSoundTest();
  ~CSoundTest() override;

  // The singleton on the loopback device, the update thread not started.
  zelsound::CSoundSystemWinPC* InitLoopback(int groups = 5);
  zelsound::CSoundSystemWinPC* System() { return zelsound::CGlobalSoundSystemGetInstance2(); }
  // Mixes `seconds` on the loopback device; the samples (stereo float) are appended to Mixed().
  void Render(double seconds);
  // One update-thread step: render, clock, UpdateActiveSound.
  void Pass(double seconds = 0.2);
  const std::vector<float>& Mixed() const { return m_mixed; }

  // A fixture file made by scripts/make-sound-fixtures.sh.
  static std::string Fixture(const std::string& name);
  static std::wstring WFixture(const std::string& name) { return moru_test::Wide(Fixture(name)); }
  // A loaded sound of a fixture file.
  bool Load(zelsound::CSound& sound, const std::string& name, int cached, int mayStream = 1, int stream = 0);

  // The OpenAL state of the channel a sound holds (0 / false when it holds none).
  uint32_t SourceOf(zelsound::CSound& sound);
  float GainOf(zelsound::CSound& sound);
  int SourceStateOf(zelsound::CSound& sound);
  int QueuedOf(zelsound::CSound& sound);

  std::string SoundLog() const;
  std::string MainLog() const;
  static int Count(const std::string& text, const std::string& what);

  std::string Scratch(const std::string& relative) const { return m_dir / relative; }

  moru_test::CScratchDir m_dir;
  moru_test::CFakeClock m_clock;
  std::wstring m_startFolder;
  std::vector<float> m_mixed;
};

// Child processes (tests/support): a test that needs a back end of its own runs again in a child.
using moru_test::InChild;
using moru_test::RunThisTestInChild;
