// zelsound::CBaseSoundSystem: the platform-neutral core of the engine's sound. It owns the
// channel slots that every sound shares (the platform creates them), hands a channel to a
// sound by priority and takes one from a less important sound when none is free, keeps the
// volume groups, the frozen and muted states, and the list of active sounds that its update
// thread advances every 200 ms (fades, ends of playback, stream refills).
//
// Locks: the update lock guards the active sounds and each sound's fade and stream work; the
// source lock guards the slots and the channels. Whoever needs both takes the update lock
// first. Both wait without limit whatever time-out is passed. The protected slot operations
// take no lock and expect their caller to hold the source lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/WinTypes.h"
#include "sound/SoundTypes.h"

namespace zelcore {
class CMutex;
class CThread;
}  // namespace zelcore

namespace zelsound {

class CBaseSoundChannel;
class CSound;

// One channel slot.
struct SSoundSource {
  CBaseSoundChannel* channel = nullptr;  // owned by the system
  int32_t priority = 10000;              // as requested by the sound that last reserved it
  CSound* sound = nullptr;               // not owned
  bool frozen = false;                   // paused by the freeze, resumed by the unfreeze
  bool free = true;
};

class CBaseSoundSystem {
  friend class CSound;

 public:
  CBaseSoundSystem();

  CBaseSoundSystem(const CBaseSoundSystem&) = delete;
  CBaseSoundSystem& operator=(const CBaseSoundSystem&) = delete;

 protected:
  virtual bool InitPlatformPr(const char* deviceName) = 0;
  virtual bool LoadSoundPlatform(const wchar_t* file, CSound* sound, int32_t cached,
                                 int32_t mayStream, int32_t stream) = 0;
  virtual ESource_State GetSourceState(CSound* sound, bool useChannelState);
  // Gives `sound` a channel; false when none can be had (logged).
  virtual bool CreateSource(CSound* sound, CBaseSoundChannel*& channel, int32_t priority);
  virtual bool GetSource(CSound* sound, CBaseSoundChannel*& channel);
  virtual bool SourceUnFrozen(CSound* sound);
  virtual bool DeleteSound(CSound* sound);
  virtual void SetSoundPrioritet(CSound* sound, int32_t priority);
  virtual void SetFrozenSound(CSound* sound);
  virtual bool LockUpdateSound(DWORD milliseconds);
  virtual bool UnlockUpdateSound();
  virtual bool LockSource(DWORD milliseconds);
  virtual bool UnlockSource();
  virtual bool AddSoundForUpdate(CSound* sound);
  virtual bool DeleteSoundForUpdate(CSound* sound);

 public:
  // At least two volume groups; a second Init only counts a reference. The device name is not
  // passed on.
  virtual bool Init(int32_t groups, const char* deviceName);
  virtual bool UpdateActiveSound();
  // Binds `sound` to `file` (it is released first); false when the file cannot be had.
  virtual bool LoadSound(const wchar_t* file, CSound* sound, int32_t cached, int32_t mayStream,
                         int32_t stream);
  virtual bool CloneSound(CSound* destination, CSound* source);
  virtual void SetVolume(int32_t group, float volume);
  virtual void Frozen();
  virtual bool IsFrozen();
  virtual void UnFrozen();
  virtual void FrozenVolume();
  virtual bool IsFrozenVolume();
  virtual void UnFrozenVolume();
  virtual void StopAllSounds();
  virtual bool IsErrorInitSystem();
  virtual int32_t GetNumSources();
  virtual bool IsSupportedFormat(const wchar_t* extension) = 0;
  virtual bool Release();
  virtual ~CBaseSoundSystem();

  // Read by sounds when they apply their volume.
  int32_t GetNumGroups() const { return m_groupCount; }
  float GetGroupVolume(int32_t group) const;
  float GetMasterVolume() const { return m_masterVolume.load(); }
  bool IsInitialised() const { return m_initialised.load(); }
  int32_t GetCountOpenStream() const { return m_countOpenStream; }
  int32_t GetReferenceCount() const { return m_referenceCount; }
  // The slots (tests and tools read them; callers hold the source lock).
  const std::vector<SSoundSource>& GetSources() const { return m_sources; }
  const std::vector<CSound*>& GetActiveSounds() const { return m_activeSounds; }

  // Whether Init starts the 200 ms update thread (on by default). Tests switch it off and call
  // UpdateActiveSound themselves.
  void SetUpdateThreadEnabled(bool enabled) { m_threadEnabled = enabled; }

 protected:
  static DWORD UpdateThreadRoutine(void* parameter);
  void StopUpdateThread();
  // Drops one reference when references are held: true, with the count in `left`.
  bool DropReference(int32_t& left);

  int32_t m_referenceCount = 0;
  std::vector<SSoundSource> m_sources;
  std::vector<CSound*> m_activeSounds;
  std::unique_ptr<zelcore::CMutex> m_sourceLock;
  std::unique_ptr<zelcore::CMutex> m_updateLock;
  std::unique_ptr<zelcore::CThread> m_thread;
  // Group volumes, read by the update thread while the main thread may set them.
  std::unique_ptr<std::atomic<float>[]> m_groupVolumes;
  int32_t m_groupCount = 0;
  std::atomic<bool> m_frozen{false};
  std::atomic<bool> m_volumeFrozen{false};
  std::atomic<float> m_masterVolume{1.0f};
  std::atomic<bool> m_initialised{false};
  int32_t m_countOpenStream = 0;
  std::atomic<bool> m_stop{false};
  bool m_threadEnabled = true;
  // Wakes the update thread early when it is asked to stop.
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
};

}  // namespace zelsound
