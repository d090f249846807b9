// zelsound::CSound: one playable sound: a file loaded into a sound system, a volume group, a
// priority, a loop flag, a volume and a linear fade-in and fade-out that the system's update
// thread advances. It holds a channel only while it plays; a more important sound may take it.
// An uninitialised sound (not loaded, or its system failed to start) ignores play requests.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/Timer.h"
#include "sound/SoundTypes.h"

namespace zelsound {

class CBaseSoundSystem;

class CSound {
 public:
  explicit CSound(int32_t volumeGroup = 0);

  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  virtual bool IsInit();
  virtual ESource_State IsState();
  virtual const wchar_t* GetFileName();
  virtual void SetPrioritet(int32_t priority);
  // Both forms return true also when the request is ignored (not loaded, or frozen and low).
  virtual bool Play(int32_t priority, float fadeIn);
  virtual bool Play(float fadeIn);
  virtual bool PlayLoop(int32_t priority, float fadeIn);
  virtual bool PlayLoop(float fadeIn);
  virtual bool Stop(float fadeOut);
  virtual bool Pause();
  // Update thread: false when the sound should leave the active sounds.
  virtual bool Update();
  virtual bool IsLoop();
  virtual void SetLoop(bool loop);
  virtual bool SetVolume(float volume);
  virtual float GetVolume();
  virtual float GetTimePlay();
  virtual bool Release();
  virtual ~CSound();

  // What the sound system's loader sets.
  CBaseSoundSystem* GetSoundSystem() const { return m_system; }
  void SetSoundSystem(CBaseSoundSystem* system) { m_system = system; }
  bool IsStream() const { return m_stream; }
  void SetStream(bool stream) { m_stream = stream; }
  void SetFileName(const std::wstring& file) { m_fileName = file; }
  int32_t GetVolumeGroup() const { return m_volumeGroup; }
  void SetVolumeGroup(int32_t group) { m_volumeGroup = group; }
  int32_t GetPrioritet() const { return m_priority.load(); }
  bool IsFadingIn() const { return m_fadingIn; }
  bool IsFadingOut() const { return m_fadingOut; }

 private:
  // The system is frozen and `priority` is below 100.
  bool IsFrozenAndLow(int32_t priority) const;
  // Group volume × own volume × factor × master volume, to the held channel.
  float ChannelGain(float factor) const;
  void EndFades();

  CBaseSoundSystem* m_system = nullptr;
  bool m_stream = false;
  std::atomic<int32_t> m_priority{99};
  bool m_loop = false;
  float m_volume = 1.0f;
  int32_t m_volumeGroup = 0;
  bool m_fadingOut = false;
  float m_fadeOutElapsed = 0.0f;
  float m_fadeOutDuration = 0.0f;
  bool m_fadingIn = false;
  float m_fadeInElapsed = 0.0f;
  float m_fadeInDuration = 0.0f;
  zelcore::CTimerWinPC m_timer;
  std::wstring m_fileName;
};

}  // namespace zelsound
