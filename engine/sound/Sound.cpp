/*
 * Plays one sound through a channel lent by the sound system, and keeps volume, loop flag,
 * priority and fade state on the sound itself, to be applied to whichever channel it gets next.
 * Play and Stop set up or end the fades under the update lock and then the source lock, and put
 * the sound on the system's update list or take it off. Update moves the fade on by the time since
 * the timer was last read and returns false once the sound should leave that list.
 */
#include "sound/Sound.h"

#include "core/DebugLog.h"
#include "sound/BaseSoundChannel.h"
#include "sound/BaseSoundSystem.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\Sound";
const DWORD kUpdateLockTimeout = 300;

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
}  // namespace

CSound::CSound(int32_t volumeGroup) : m_volumeGroup(volumeGroup) {}

CSound::~CSound() { CSound::Release(); }

// A priority of 100 or more passes while the system is frozen; 99, the default, does not.
bool CSound::IsFrozenAndLow(int32_t priority) const {
  return m_system && m_system->IsFrozen() && priority < kFrozenPriority;
}

// Group 0.5, own volume 0.8, factor 0.5 and master 1 give 0.2. The system must be set.
float CSound::ChannelGain(float factor) const {
  return m_system->GetGroupVolume(m_volumeGroup) * m_volume * factor * m_system->GetMasterVolume();
}

void CSound::EndFades() {
  m_fadingIn = false;
  m_fadingOut = false;
}

bool CSound::IsInit() { return m_system && !m_system->IsErrorInitSystem() && !m_fileName.empty(); }

ESource_State CSound::IsState() {
  if (!IsInit()) return SOURCE_NOT_INIT;
  if (!m_system->LockSource(INFINITE)) return SOURCE_ERROR;
  ESource_State state = m_system->GetSourceState(this, false);
  if (state == SOURCE_ERROR) state = SOURCE_STOPPED;
  // The fade flag belongs to the update lock; a stale read only shifts the answer by one pass.
  if (state == SOURCE_PLAYING && m_fadingOut) state = SOURCE_FADING_OUT;
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::IsState. Unlock source");
  return state;
}

const wchar_t* CSound::GetFileName() { return m_fileName.c_str(); }

void CSound::SetPrioritet(int32_t priority) {
  if (!IsInit() || IsFrozenAndLow(priority)) return;
  m_priority = priority;
  if (!m_system->LockSource(INFINITE)) return;
  m_system->SetSoundPrioritet(this, priority);
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::SetPrioritet. Unlock source.");
}

// A sound that is playing and not fading out just takes the new priority: it does not start over,
// and fadeIn is ignored. False means that a lock failed or no channel was to be had.
bool CSound::Play(int32_t priority, float fadeIn) {
  if (!IsInit() || IsFrozenAndLow(priority)) return true;
  if (m_volumeGroup < 0 || m_volumeGroup >= m_system->GetNumGroups()) return true;
  // The update lock comes before the source lock, as in Stop; the opposite order in one place
  // could leave two threads waiting for each other.
  if (!m_system->LockUpdateSound(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Lock update sound"), false;
  if (!m_system->LockSource(INFINITE)) {
    m_system->UnlockUpdateSound();
    return ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Lock source"), false;
  }
  bool result = true;
  ESource_State state = m_system->GetSourceState(this, false);
  CBaseSoundChannel* channel = nullptr;
  if (IsFrozenAndLow(priority)) {
    // Frozen meanwhile: a paused sound waits for the unfreeze.
    if (state == SOURCE_PAUSED) m_system->SetFrozenSound(this);
  } else if (state == SOURCE_PLAYING && !m_fadingOut) {
    m_priority = priority;
    m_system->SetSoundPrioritet(this, priority);
  } else {
    bool have = state == SOURCE_PAUSED && m_system->GetSource(this, channel) && channel;
    if (!have) have = m_system->CreateSource(this, channel, priority) && channel;
    if (!have) {
      ZEL_LOG_INFO("S", kSource, L"CSound::Play. No find free source.");
      result = false;
    } else {
      m_priority = priority;
      if (priority >= kFrozenPriority) m_system->SourceUnFrozen(this);
      if (m_fadingOut && state == SOURCE_PAUSED) {
        m_timer.GetElapsedTime();
      } else if (m_fadingOut) {
        // A play request during an audible fade-out ends the fade and starts the sound over
        // instead of bringing its volume back up.
        m_fadingOut = false;
        if (state == SOURCE_PLAYING || state == SOURCE_STOPPED) channel->Stop();
        if (state == SOURCE_PLAYING) state = SOURCE_STOPPED;
      } else if (state == SOURCE_PLAYING || state == SOURCE_STOPPED) {
        channel->Stop();
      }
      if (!channel->Init(m_fileName.c_str(), m_stream))
        ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Init sound chanel for file: %ls", m_fileName.c_str());
      // Play leaves m_loop as it found it; PlayLoop sets it beforehand, and Stop clears it.
      channel->SetLoop(m_loop);
      // A fade-in cut by a pause and still marked goes on from its level, and the new fadeIn is
      // ignored: with 0.5 of 2 elapsed the factor starts at 0.25.
      const bool resumeFadeIn = m_fadingIn && state == SOURCE_PAUSED;
      float factor = 1.0f;
      if (resumeFadeIn)
        factor = m_fadeInDuration > 0.0f ? m_fadeInElapsed / m_fadeInDuration : 1.0f;
      else if (fadeIn != 0.0f)
        factor = 0.0f;
      channel->SetVolume(ChannelGain(factor));
      channel->Play();
      if (!resumeFadeIn) {
        m_fadeInElapsed = 0.0f;
        m_fadingIn = fadeIn != 0.0f;
        m_fadeInDuration = m_fadingIn ? fadeIn : 0.0f;
      }
      // Reading the timer restarts it; without this the first Update would add the time since the
      // last reading to the fade.
      m_timer.GetElapsedTime();
      if (m_fadingIn || m_stream) {
        if (!m_system->AddSoundForUpdate(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Add sound for update");
      } else if (!m_system->DeleteSoundForUpdate(this)) {
        ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Delet sound for update.");
      }
    }
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Unlock source");
  if (!m_system->UnlockUpdateSound()) ZEL_LOG_ERROR("S", kSource, L"CSound::Play. Unlock update sound");
  return result;
}

bool CSound::Play(float fadeIn) { return Play(m_priority.load(), fadeIn); }

bool CSound::PlayLoop(int32_t priority, float fadeIn) {
  // Tested before m_loop is set, so a request ignored here does not leave the sound marked as
  // looping.
  if (!IsInit() || IsFrozenAndLow(priority)) return true;
  m_loop = true;
  return Play(priority, fadeIn);
}

bool CSound::PlayLoop(float fadeIn) {
  const int32_t priority = m_priority.load();
  if (!IsInit() || IsFrozenAndLow(priority)) return true;
  m_loop = true;
  return Play(priority, fadeIn);
}

// Works while frozen too, for it makes no frozen test. A paused sound, or a fadeOut of 0, stops at
// once; a fade-out already running keeps its first duration when another fade is asked for.
bool CSound::Stop(float fadeOut) {
  if (!m_system) return true;
  m_loop = false;
  if (!m_system->LockUpdateSound(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Lock update sound"), false;
  if (!m_system->LockSource(INFINITE)) {
    m_system->UnlockUpdateSound();
    return ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Lock source"), false;
  }
  bool result = true;
  m_timer.GetElapsedTime();
  const ESource_State state = m_system->GetSourceState(this, true);
  if (state == SOURCE_PLAYING || state == SOURCE_PAUSED || state == SOURCE_INITIAL) {
    CBaseSoundChannel* channel = nullptr;
    if (!m_system->GetSource(this, channel) || !channel) {
      if (!m_system->DeleteSoundForUpdate(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Delete sound for update");
      result = false;
    } else if (state == SOURCE_PAUSED || fadeOut == 0.0f) {
      if (!m_system->DeleteSoundForUpdate(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Delete sound for update");
      EndFades();
      m_fadeOutElapsed = 0.0f;
      channel->Stop();
    } else if (!m_fadingOut) {
      m_fadingOut = true;
      m_fadeOutElapsed = 0.0f;
      m_fadeOutDuration = fadeOut;
      if (m_fadingIn) {
        // The volume falls from the level the fade-in had reached.
        m_fadingIn = false;
        const float reached = m_fadeInDuration > 0.0f ? m_fadeInElapsed / m_fadeInDuration : 1.0f;
        // Starts the fade-out partway so that the level does not jump: a fade-in at 1 of 4 has
        // reached 0.25, so with a fadeOut of 2 the elapsed time starts at 1.5 and the first gain
        // factor is 1 - 1.5 / 2 = 0.25.
        m_fadeOutElapsed = (1.0f - reached) * fadeOut;
      }
      if (!m_system->AddSoundForUpdate(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Add sound for update");
    }
  }
  if (m_fadingIn) {
    m_fadingIn = false;
    if (!m_system->DeleteSoundForUpdate(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Delete sound for update");
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Unlock source");
  if (!m_system->UnlockUpdateSound()) ZEL_LOG_ERROR("S", kSource, L"CSound::Stop. Unlock update sound");
  return result;
}

bool CSound::Pause() {
  if (!m_system) return false;
  if (!m_system->LockSource(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CSound::Pause. Lock source"), false;
  const ESource_State state = m_system->GetSourceState(this, false);
  // A sound that is fading out is not paused and runs to its end; as with a sound that is not
  // playing, the result is still true.
  if (state == SOURCE_PLAYING && !m_fadingOut) {
    CBaseSoundChannel* channel = nullptr;
    if (!m_system->GetSource(this, channel) || !channel) {
      ZEL_LOG_INFO("S", kSource, L"CSound::Pause. No find source.");
      if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::Pause. Unlock source");
      return false;
    }
    channel->Pause();
  } else if (state == SOURCE_PAUSED && m_system->IsFrozen()) {
    // Paused by the caller now, so the unfreeze does not resume it.
    m_system->SourceUnFrozen(this);
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::Pause. Unlock source");
  return true;
}

bool CSound::Update() {
  if (!m_system) return false;
  // A low sound stays on the list with its fade untouched during a freeze, so the fade can go on
  // afterwards.
  if (IsFrozenAndLow(m_priority.load())) return true;
  // On a timeout the timer is not read, so the next step of the fade takes in the time of this
  // pass as well.
  if (!m_system->LockSource(kUpdateLockTimeout)) return true;
  bool result = true;
  CBaseSoundChannel* channel = nullptr;
  if (!m_system->GetSource(this, channel) || !channel) {
    EndFades();
    result = false;
  } else {
    channel->Update();
    if (m_system->GetSourceState(this, false) != SOURCE_PLAYING) {
      EndFades();
      result = false;
    } else if (m_fadingOut) {
      m_fadeOutElapsed += float(m_timer.GetElapsedTime());
      // Stop starts no fade for a fadeOut of 0, so the division below has a duration to divide by.
      if (m_fadeOutElapsed >= m_fadeOutDuration) {
        m_fadingOut = false;
        m_fadeOutElapsed = 0.0f;
        channel->Stop();
        result = false;
      } else {
        channel->SetVolume(ChannelGain(1.0f - m_fadeOutElapsed / m_fadeOutDuration));
      }
    } else if (m_fadingIn) {
      m_fadeInElapsed += float(m_timer.GetElapsedTime());
      if (m_fadeInElapsed >= m_fadeInDuration) {
        m_fadingIn = false;
        // Capped so that the last step gives exactly full gain; the result stays true, and the
        // sound remains on the list while it plays.
        m_fadeInElapsed = m_fadeInDuration;
      }
      channel->SetVolume(ChannelGain(m_fadeInDuration > 0.0f ? m_fadeInElapsed / m_fadeInDuration : 1.0f));
    }
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::Update. Unlock source");
  return result;
}

bool CSound::IsLoop() { return m_loop; }

void CSound::SetLoop(bool loop) {
  if (!m_system || IsFrozenAndLow(m_priority.load())) return;
  if (!m_system->LockSource(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CSound::SetLoop. Lock source");
  m_loop = loop;
  if (m_system->GetSourceState(this, false) == SOURCE_PLAYING && !m_fadingOut) {
    CBaseSoundChannel* channel = nullptr;
    if (m_system->GetSource(this, channel) && channel)
      channel->SetLoop(loop);
    else
      ZEL_LOG_INFO("S", kSource, L"CSound::SetLoop. No find source.");
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::SetLoop. Unlock source");
}

bool CSound::SetVolume(float volume) {
  // True although the volume is not stored: without a system, or while frozen with a priority
  // below 100, the call has no effect.
  if (!m_system || IsFrozenAndLow(m_priority.load())) return true;
  if (!m_system->LockSource(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CSound::SetVolume. Lock source"), false;
  m_volume = Clamp01(volume);
  // During a fade the channel is left alone, since the next step of Update takes the new m_volume
  // through ChannelGain; setting full gain here would make the level jump.
  if (m_system->GetSourceState(this, false) == SOURCE_PLAYING && !m_fadingIn && !m_fadingOut) {
    CBaseSoundChannel* channel = nullptr;
    if (!m_system->GetSource(this, channel) || !channel) {
      ZEL_LOG_INFO("S", kSource, L"CSound::SetVolume. No find source.");
      m_system->UnlockSource();
      return false;
    }
    channel->SetVolume(ChannelGain(1.0f));
  }
  if (!m_system->UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CSound::SetVolume. Unlock source");
  return true;
}

float CSound::GetVolume() { return m_volume; }

float CSound::GetTimePlay() {
  if (!m_system || !m_system->LockSource(INFINITE)) return 0.0f;
  CBaseSoundChannel* channel = nullptr;
  float seconds = 0.0f;
  if (m_system->GetSource(this, channel) && channel) seconds = channel->GetTimePlay();
  m_system->UnlockSource();
  return seconds;
}

// The system is told to drop the sound before the fields go back to their starting values; the
// volume group stays as it was. A second call just resets again, so the destructor may follow an
// explicit Release.
bool CSound::Release() {
  if (m_system && !m_system->DeleteSound(this)) ZEL_LOG_ERROR("S", kSource, L"CSound::Release. Release sound.");
  m_system = nullptr;
  m_priority = 99;
  m_volume = 1.0f;
  m_loop = false;
  EndFades();
  m_fadeInElapsed = m_fadeOutElapsed = 0.0f;
  m_fadeInDuration = m_fadeOutDuration = 0.0f;
  m_stream = false;
  m_fileName.clear();
  return true;
}

}  // namespace zelsound
