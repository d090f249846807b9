/*
 * Gives sound tests a mixer and a clock that move only on request. A hook makes the sound system
 * open an OpenAL Soft loopback device, and InitLoopback installs it before Init and keeps the
 * update thread off. Render then pulls samples from that device into m_mixed, and Pass adds the
 * clock step and the update pass. The query helpers find a sound's slot in the system's sources
 * and read the OpenAL state behind it. The constructor and destructor open and close the logs and
 * drop the global systems, so no test inherits another's state.
 */
#include "sound/SoundFixture.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundChannelWinPC.h"

namespace {

// Serves both the context attributes and the conversion of seconds to frames in Render; the two
// must agree or rendered time would be wrong.
const int kRate = 44100;
// Pairs of key and value, closed by 0. Stereo float output is what Render's buffer of two floats a
// frame relies on.
const ALCint kLoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};

// No device of the named kind here, as on this platform; the default one is a loopback device.
ALCdevice* OpenLoopback(const char* name, void*) {
  if (name) return nullptr;
  // An extension function, so it is looked up at run time; the device is null because none is open
  // yet.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  return open ? open(nullptr) : nullptr;
}

std::string TestName() {
  // Null when no test is running.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "none";
  // Parameterised test names contain slashes, which would turn the scratch folder's name into a
  // nested path.
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// OpenAL Soft plays on its null back end unless a test's child process was given a back end of
// its own. (The ENVIRONMENT property of discovered tests keeps only its first variable, so the
// test program sets this itself, before any OpenAL call.)
class CNullBackEnd : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!InChild()) setenv("ALSOFT_DRIVERS", "null", 1);
  }
};
// Registered during static initialisation, hence before the tests run. gtest takes ownership and
// deletes the object.
const ::testing::Environment* const g_nullBackEnd = ::testing::AddGlobalTestEnvironment(new CNullBackEnd);

}  // namespace

CSoundTest::CSoundTest() : m_dir("sound_" + TestName()), m_startFolder(zel::GetCurrentDirectoryW()) {
  zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
  zelcore::InitDebugSystem("S", moru_test::Wide(m_dir.Path()).c_str(), L"soundlog.html");
  zelfile::GlobalFileSystemDestroy();
}

CSoundTest::~CSoundTest() {
  // The game's sound system goes before the sound system, and the logs stop last, so messages
  // written during the teardown still have a log to go to. m_dir outlives this body.
  zelgame::GlobalGameSoundSystemDestroy();
  zelsound::GlobalSoundSystemDestroy();
  zelsound::SetSoundDeviceHook(nullptr);
  zelfile::GlobalFileSystemDestroy();
  zelcore::GetDebugSystem("").StopLogging();
  zelcore::GetDebugSystem("S").StopLogging();
  zel::SetCurrentDirectoryW(m_startFolder.c_str(), false);
}

zelsound::CSoundSystemWinPC* CSoundTest::InitLoopback(int groups) {
  zelsound::SSoundDeviceHook hook;
  hook.openDevice = &OpenLoopback;
  hook.contextAttributes = kLoopbackAttributes;
  zelsound::SetSoundDeviceHook(&hook);
  zelsound::CSoundSystemWinPC* system = System();
  // Set before Init, so that no thread is started to run update passes between the test's own.
  system->SetUpdateThreadEnabled(false);
  if (!system->Init(groups, nullptr)) return nullptr;
  return system;
}

void CSoundTest::Render(double seconds) {
  ALCdevice* device = System()->GetDevice();
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  ASSERT_TRUE(device && render);
  // Adding 0.5 rounds to the nearest frame: 0.2 s gives 8820 frames, or 17640 floats.
  const int frames = int(seconds * kRate + 0.5);
  const size_t at = m_mixed.size();
  m_mixed.resize(at + size_t(frames) * 2);
  render(device, m_mixed.data() + at, frames);
}

void CSoundTest::Pass(double seconds) {
  // Mixer and clock have both moved by the same time before the update pass looks at them.
  Render(seconds);
  m_clock.Advance(seconds);
  System()->UpdateActiveSound();
}

std::string CSoundTest::Fixture(const std::string& name) { return std::string(MORU_SOUND_FIXTURES) + "/" + name; }

bool CSoundTest::Load(zelsound::CSound& sound, const std::string& name, int cached, int mayStream, int stream) {
  return System()->LoadSound(WFixture(name).c_str(), &sound, cached, mayStream, stream);
}

uint32_t CSoundTest::SourceOf(zelsound::CSound& sound) {
  for (const zelsound::SSoundSource& slot : System()->GetSources())
    if (slot.sound == &sound && slot.channel)
      return static_cast<zelsound::CSoundChannelWinPC*>(slot.channel)->GetSourceAL();
  return 0;
}

float CSoundTest::GainOf(zelsound::CSound& sound) {
  // Stays -1 when the sound holds no channel; a real gain is not negative.
  ALfloat gain = -1.0f;
  if (uint32_t source = SourceOf(sound)) alGetSourcef(source, AL_GAIN, &gain);
  return gain;
}

int CSoundTest::SourceStateOf(zelsound::CSound& sound) {
  ALint state = 0;
  if (uint32_t source = SourceOf(sound)) alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

int CSoundTest::QueuedOf(zelsound::CSound& sound) {
  // Here -1 means no channel, while 0 is a channel with an empty queue.
  ALint queued = -1;
  if (uint32_t source = SourceOf(sound)) alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

std::string CSoundTest::SoundLog() const { return moru_test::ReadFile(m_dir / "soundlog.html"); }
std::string CSoundTest::MainLog() const { return moru_test::ReadFile(m_dir / "log.html"); }

int CSoundTest::Count(const std::string& text, const std::string& what) {
  int count = 0;
  // Steps on by one character, so overlapping matches count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

