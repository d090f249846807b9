// zelsound::CSoundSystemWinPC: the sound system over OpenAL, and the class of the singleton.
// It opens the device ("Generic Software", else the default device) and its context, makes the
// 16 channels, decides per sound whether it plays from a whole decoded buffer or streams from
// its file, and keeps the whole buffers in a table where sounds of one file share a buffer.
#pragma once

#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "sound/BaseSoundSystem.h"

namespace zelsound {

class CSoundBufferWinPC;

// Opens the playback device in place of alcOpenDevice, with the context attributes to use
// (null: none). Tests install one to render on a loopback device; null restores the real one.
struct SSoundDeviceHook {
  ALCdevice* (*openDevice)(const char* name, void* user) = nullptr;
  const ALCint* contextAttributes = nullptr;
  void* user = nullptr;
};
void SetSoundDeviceHook(const SSoundDeviceHook* hook);

class CSoundSystemWinPC : public CBaseSoundSystem {
 public:
  static const int kNumSources = 16;

  CSoundSystemWinPC();
  ~CSoundSystemWinPC() override;

 protected:
  bool InitPlatformPr(const char* deviceName) override;
  bool LoadSoundPlatform(const wchar_t* file, CSound* sound, int32_t cached, int32_t mayStream,
                         int32_t stream) override;
  bool DeleteSound(CSound* sound) override;

 public:
  bool CloneSound(CSound* destination, CSound* source) override;
  bool IsErrorInitSystem() override;
  // ".ogg" in any letter case.
  bool IsSupportedFormat(const wchar_t* extension) override;
  bool Release() override;

  // The buffer table: -1 when the file has no buffer or the system is not initialised.
  virtual int32_t FindSoundBuffer(const wchar_t* file);
  virtual int32_t AddSoundBuffer(const wchar_t* file);
  virtual bool DeleteSoundBuffer(int32_t id);
  virtual bool GetSoundBufferAL(int32_t id, uint32_t& bufferAL);

  ALCdevice* GetDevice() const { return m_device; }
  // The buffer of an id (null for an id outside the table or an empty entry).
  CSoundBufferWinPC* GetSoundBuffer(int32_t id) const;

 private:
  bool ReleaseDeviceAndBuffers();

  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  std::vector<CSoundBufferWinPC*> m_buffers;
  std::vector<int32_t> m_freeIds;
  std::vector<int32_t> m_idsInUse;
  std::atomic<bool> m_initError{false};
};

// The singleton: created on the first call, main thread only.
CBaseSoundSystem* CGlobalSoundSystemGetInstance();
CSoundSystemWinPC* CGlobalSoundSystemGetInstance2();
void GlobalSoundSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalSoundSystemExists();

}  // namespace zelsound
