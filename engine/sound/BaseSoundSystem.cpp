/*
 * Shares a table of playback channels among the sounds that ask for them, and runs a thread that
 * updates the active ones. CreateSource gives a sound a slot, which it keeps until DeleteSound
 * frees it or another sound takes it over. The slot table goes with the source lock and the list
 * of active sounds with the update lock. Init sets up the group volumes and the platform part
 * before it starts the thread, and the teardown stops the thread before it deletes the channels.
 */
#include "sound/BaseSoundSystem.h"

#include <algorithm>
#include <chrono>

#include "core/DebugLog.h"
#include "core/Mutex.h"
#include "core/Thread.h"
#include "sound/BaseSoundChannel.h"
#include "sound/Sound.h"

namespace zelsound {

namespace {
const wchar_t* const kSource = L"..\\Sound\\Source\\BaseSoundSystem";
const int kUpdatePeriodMs = 200;
const DWORD kUpdateLockTimeout = 300;

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
}  // namespace

CBaseSoundSystem::CBaseSoundSystem()
    : m_sourceLock(new (std::nothrow) zelcore::CMutex()),
      m_updateLock(new (std::nothrow) zelcore::CMutex()),
      m_thread(new (std::nothrow) zelcore::CThread()) {}

CBaseSoundSystem::~CBaseSoundSystem() {
  CBaseSoundSystem::Release();
  m_thread.reset();
  m_updateLock.reset();
  m_sourceLock.reset();
}

float CBaseSoundSystem::GetGroupVolume(int32_t group) const {
  if (group < 0 || group >= m_groupCount) return 0.0f;
  return m_groupVolumes[group].load();
}

// ---- Slots (caller holds the source lock) ----

ESource_State CBaseSoundSystem::GetSourceState(CSound* sound, bool useChannelState) {
  // A sound that holds no slot gets SOURCE_ERROR, so one that lost its channel can be told from
  // one that merely stopped.
  if (!IsInitialised()) return SOURCE_STOPPED;
  for (SSoundSource& slot : m_sources) {
    if (slot.sound != sound) continue;
    if (!slot.channel) return SOURCE_ERROR;
    return slot.channel->GetState(useChannelState);
  }
  return SOURCE_ERROR;
}

// Picks a slot in this order: the one the sound already holds, a finished channel, a free slot,
// then a less important holder's. A higher rank is less important, and the highest is robbed, the
// first of equals: a request of rank 2 against holders of rank 3, 5 and 5 takes the second slot,
// while one of rank 5 takes none.
bool CBaseSoundSystem::CreateSource(CSound* sound, CBaseSoundChannel*& channel, int32_t priority) {
  if (!IsInitialised()) return false;
  const int32_t rank = RankOfPriority(priority);
  int firstFree = -1, firstDone = -1, steal = -1;
  int32_t stealRank = -1;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    SSoundSource& slot = m_sources[i];
    // The test for null matters because freed slots hold a null sound and would match a null
    // request.
    if (slot.sound == sound && sound) {
      channel = slot.channel;
      slot.free = false;
      slot.priority = priority;
      return true;
    }
    // A free slot must not reach the rank test below, where its leftover priority could make it
    // look like a slot to steal.
    if (slot.free) {
      if (firstFree < 0) firstFree = int(i);
      continue;
    }
    const int32_t q = RankOfPriority(slot.priority);
    if (q > rank && q > stealRank) {
      stealRank = q;
      steal = int(i);
    }
    if (firstDone < 0 && slot.channel && slot.channel->IsDone()) firstDone = int(i);
  }
  const wchar_t* file = sound ? sound->GetFileName() : L"";
  // Stops the channel before it changes hands, so the old holder's playback does not run on under
  // the new sound. The slot must have a channel, which the code below makes sure of before each
  // call.
  auto take = [&](int index, bool clearFrozen) {
    SSoundSource& slot = m_sources[index];
    slot.channel->Stop();
    channel = slot.channel;
    slot.sound = sound;
    if (clearFrozen) slot.frozen = false;
    slot.free = false;
    slot.priority = priority;
    return true;
  };
  if (firstDone >= 0) return take(firstDone, false);
  if (firstFree >= 0) {
    if (!m_sources[firstFree].channel)
      return ZEL_LOG_ERROR("S", kSource, L"2 No find channel for Sound = %ls", file), false;
    return take(firstFree, true);
  }
  ZEL_LOG_INFO("S", kSource, L"No find free channel.");
  if (steal < 0) return ZEL_LOG_ERROR("S", kSource, L"1 No find channel for Sound = %ls", file), false;
  if (!m_sources[steal].channel)
    return ZEL_LOG_ERROR("S", kSource, L"2 No find channel for Sound = %ls", file), false;
  // The previous holder loses the slot and finds no channel from now on.
  return take(steal, false);
}

bool CBaseSoundSystem::GetSource(CSound* sound, CBaseSoundChannel*& channel) {
  for (SSoundSource& slot : m_sources) {
    if (slot.sound == sound) {
      channel = slot.channel;
      return true;
    }
  }
  return false;
}

bool CBaseSoundSystem::SourceUnFrozen(CSound* sound) {
  for (SSoundSource& slot : m_sources) {
    if (slot.sound == sound) {
      slot.frozen = false;
      return true;
    }
  }
  return false;
}

void CBaseSoundSystem::SetSoundPrioritet(CSound* sound, int32_t priority) {
  for (SSoundSource& slot : m_sources) {
    if (slot.sound == sound) {
      slot.priority = priority;
      return;
    }
  }
}

// Marks a sound that was already paused as well, so UnFrozen resumes it too. A stopped one is left
// unmarked.
void CBaseSoundSystem::SetFrozenSound(CSound* sound) {
  for (SSoundSource& slot : m_sources) {
    if (slot.sound != sound) continue;
    if (!slot.channel) return;
    const ESource_State state = slot.channel->GetState(false);
    if (state == SOURCE_PLAYING) {
      slot.frozen = true;
      slot.channel->Pause();
    } else if (state == SOURCE_PAUSED) {
      slot.frozen = true;
    }
    return;
  }
}

// Takes the update lock first and the source lock inside it. Keep that order: the update thread
// holds the update lock while it runs the sounds' Update, and taking the two the other way round
// could deadlock with it.
bool CBaseSoundSystem::DeleteSound(CSound* sound) {
  if (!IsInitialised()) return true;
  if (!sound) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::DeleteSound. Null sound."), false;
  sound->Stop(0.0f);
  if (!LockUpdateSound(INFINITE)) return true;
  if (sound->IsStream()) {
    if (--m_countOpenStream < 0) {
      ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::DeleteSound. CountOpenStream < 0");
      m_countOpenStream = 0;
    }
  }
  if (LockSource(INFINITE)) {
    for (SSoundSource& slot : m_sources) {
      if (slot.sound != sound) continue;
      if (slot.channel) slot.channel->Stop();
      slot.sound = nullptr;
      slot.priority = 1000;
      slot.frozen = false;
      slot.free = true;
      break;
    }
    if (!UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::DeleteSound. Unlock source");
  }
  // Done under the update lock, so no later update pass reaches a sound its owner may now delete.
  m_activeSounds.erase(std::remove(m_activeSounds.begin(), m_activeSounds.end(), sound), m_activeSounds.end());
  if (!UnlockUpdateSound()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::DeleteSound. Unlock update sound");
  return true;
}

// Waits without limit, whatever timeout is passed, and so has no failing answer. LockSource does
// the same.
bool CBaseSoundSystem::LockUpdateSound(DWORD) {
  if (m_updateLock) m_updateLock->Lock(INFINITE);
  return true;
}

bool CBaseSoundSystem::UnlockUpdateSound() {
  if (m_updateLock) m_updateLock->Unlock();
  return true;
}

bool CBaseSoundSystem::LockSource(DWORD) {
  if (m_sourceLock) m_sourceLock->Lock(INFINITE);
  return true;
}

bool CBaseSoundSystem::UnlockSource() {
  if (m_sourceLock) m_sourceLock->Unlock();
  return true;
}

// Takes no lock itself. The update thread walks this list under the update lock, so the caller has
// to hold it; a sound already listed is not added twice.
bool CBaseSoundSystem::AddSoundForUpdate(CSound* sound) {
  if (!IsInitialised() || !sound) return false;
  if (std::find(m_activeSounds.begin(), m_activeSounds.end(), sound) == m_activeSounds.end())
    m_activeSounds.push_back(sound);
  return true;
}

bool CBaseSoundSystem::DeleteSoundForUpdate(CSound* sound) {
  if (!IsInitialised() || !sound) return false;
  auto found = std::find(m_activeSounds.begin(), m_activeSounds.end(), sound);
  if (found != m_activeSounds.end()) m_activeSounds.erase(found);
  return true;
}

// ---- Public operations ----

bool CBaseSoundSystem::Init(int32_t groups, const char*) {
  // Later calls only count up; their group number is ignored and the volumes stay.
  if (m_referenceCount > 0) {
    ++m_referenceCount;
    return true;
  }
  if (!Release()) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::Init. Release sound system."), false;
  m_groupCount = std::max(groups, 2);
  m_groupVolumes.reset(new std::atomic<float>[m_groupCount]);
  for (int32_t i = 0; i < m_groupCount; ++i) m_groupVolumes[i] = 1.0f;
  m_activeSounds.reserve(10);
  if (!InitPlatformPr(nullptr)) {
    // A platform that found no device has said why it did not start (or that there is none).
    if (!IsErrorInitSystem()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::Init. InitPlatformPr.");
    return false;
  }
  m_initialised = true;
  m_referenceCount = 1;
  // Has to be cleared before the thread starts: the Release above set it, and the routine would
  // leave its loop at once.
  m_stop = false;
  if (m_threadEnabled && m_thread) m_thread->StartThread(&CBaseSoundSystem::UpdateThreadRoutine, this);
  return true;
}

// Keeps a 200 ms beat. A pass from 200 to 250 ms is followed by the next at 400; one that lasts
// from 200 to 700 is followed at once by another, and the beat then starts anew from 700, so the
// next is due at 900.
DWORD CBaseSoundSystem::UpdateThreadRoutine(void* parameter) {
  CBaseSoundSystem* self = static_cast<CBaseSoundSystem*>(parameter);
  auto next = std::chrono::steady_clock::now();
  while (!self->m_stop.load()) {
    next += std::chrono::milliseconds(kUpdatePeriodMs);
    {
      std::unique_lock<std::mutex> lock(self->m_wakeMutex);
      if (self->m_wake.wait_until(lock, next, [self] { return self->m_stop.load(); })) break;
    }
    // A pass that overran the period does not make the next ones come sooner.
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    if (!self->UpdateActiveSound()) break;
  }
  return 0;
}

void CBaseSoundSystem::StopUpdateThread() {
  {
    // Setting the flag under the mutex keeps it from falling between the thread's test and its
    // wait, where the notify would be missed and the stop would take up to a full period.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread) m_thread->ReleaseThread();
}

bool CBaseSoundSystem::UpdateActiveSound() {
  LockUpdateSound(kUpdateLockTimeout);
  // The index stays put after an erase because the next sound moves into the gap: with B dropped
  // from A, B, C, index 1 is now C.
  for (size_t i = 0; i < m_activeSounds.size();) {
    CSound* sound = m_activeSounds[i];
    if (!sound || !sound->Update())
      m_activeSounds.erase(m_activeSounds.begin() + i);
    else
      ++i;
  }
  if (!UnlockUpdateSound()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::UpdateActiveSound. Unlock update sound");
  return true;
}

bool CBaseSoundSystem::LoadSound(const wchar_t* file, CSound* sound, int32_t cached, int32_t mayStream,
                                 int32_t stream) {
  if (!sound) return ZEL_LOG_ERROR("S", kSource, L"Null memory\n"), false;
  if (!sound->Release()) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::LoadSound. Release sound."), false;
  // Brings the sound's group into the table: with 3 groups, -1 becomes 0 and 7 becomes 2.
  const int32_t top = std::max(m_groupCount - 1, 0);
  sound->SetVolumeGroup(std::min(std::max(sound->GetVolumeGroup(), 0), top));
  return LoadSoundPlatform(file, sound, cached, mayStream, stream);
}

bool CBaseSoundSystem::CloneSound(CSound* destination, CSound* source) {
  if (!destination || !source) return ZEL_LOG_ERROR("S", kSource, L"Null memory\n"), false;
  if (!destination->Release())
    return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::CloneSound. Release sound."), false;
  destination->SetVolumeGroup(source->GetVolumeGroup());
  destination->SetFileName(source->GetFileName());
  destination->SetStream(source->IsStream());
  destination->SetSoundSystem(this);
  return true;
}

void CBaseSoundSystem::SetVolume(int32_t group, float volume) {
  if (!IsInitialised() || m_frozen || group < 0 || group >= m_groupCount) return;
  m_groupVolumes[group] = Clamp01(volume);
  // Each sound of the group applies the new group volume with its own volume.
  std::vector<CSound*> sounds;
  // The holders are gathered first, so that whatever SetVolume does to the slots cannot upset this
  // loop.
  for (const SSoundSource& slot : m_sources)
    if (slot.sound && slot.sound->GetVolumeGroup() == group) sounds.push_back(slot.sound);
  for (CSound* sound : sounds) sound->SetVolume(sound->GetVolume());
}

// Marks only channels that were playing, so one paused earlier is not resumed on account of this
// call. Slots at kFrozenPriority or above play on.
void CBaseSoundSystem::Frozen() {
  if (!IsInitialised() || m_frozen) return;
  if (!LockSource(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::Frozen. Lock source");
  for (SSoundSource& slot : m_sources) {
    if (slot.free || !slot.channel || slot.priority >= kFrozenPriority) continue;
    if (!slot.channel->IsPlay()) continue;
    slot.frozen = true;
    slot.channel->Pause();
  }
  m_frozen = true;
  if (!UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::Frozen. Unlock source");
}

bool CBaseSoundSystem::IsFrozen() { return m_frozen; }

void CBaseSoundSystem::UnFrozen() {
  if (!IsInitialised() || !m_frozen) return;
  if (!LockSource(INFINITE)) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::UnFrozen. Lock source");
  for (SSoundSource& slot : m_sources) {
    if (slot.free || !slot.frozen || !slot.channel) continue;
    if (slot.channel->IsPause()) slot.channel->Resume();
    slot.frozen = false;
  }
  m_frozen = false;
  if (!UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::UnFrozen. Unlock source");
}

// Turns only the master volume down; the channels are not paused, unlike in Frozen.
void CBaseSoundSystem::FrozenVolume() {
  if (!IsInitialised() || m_volumeFrozen) return;
  m_masterVolume = 0.0f;
  m_volumeFrozen = true;
}

bool CBaseSoundSystem::IsFrozenVolume() { return m_volumeFrozen; }

void CBaseSoundSystem::UnFrozenVolume() {
  if (!IsInitialised() || !m_volumeFrozen) return;
  m_masterVolume = 1.0f;
  m_volumeFrozen = false;
}

// Holders keep their slots, unlike after DeleteSound. The marks go too, so UnFrozen passes over
// what was stopped here.
void CBaseSoundSystem::StopAllSounds() {
  if (!LockSource(INFINITE)) return;
  for (SSoundSource& slot : m_sources) {
    if (slot.free) continue;
    if (slot.channel) slot.channel->Stop();
    slot.frozen = false;
  }
  if (!UnlockSource()) ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::StopAllSounds. Unlock source");
}

bool CBaseSoundSystem::IsErrorInitSystem() { return false; }

int32_t CBaseSoundSystem::GetNumSources() { return int32_t(m_sources.size()); }

bool CBaseSoundSystem::DropReference(int32_t& left) {
  if (m_referenceCount <= 0) return false;
  left = --m_referenceCount;
  return true;
}

bool CBaseSoundSystem::Release() {
  int32_t left = 0;
  if (DropReference(left)) return ZEL_LOG_ERROR("S", kSource, L"CBaseSoundSystem::Release. ref = %i", left), true;
  // Comes before the clearing because the thread walks the list emptied below, and its sounds may
  // use the channels deleted after that.
  StopUpdateThread();
  LockUpdateSound(INFINITE);
  m_activeSounds.clear();
  UnlockUpdateSound();
  LockSource(INFINITE);
  for (SSoundSource& slot : m_sources) {
    delete slot.channel;
    slot.channel = nullptr;
    slot.sound = nullptr;
  }
  m_sources.clear();
  UnlockSource();
  m_frozen = false;
  m_volumeFrozen = false;
  m_masterVolume = 1.0f;
  m_groupVolumes.reset();
  m_groupCount = 0;
  m_initialised = false;
  m_referenceCount = 0;
  m_countOpenStream = 0;
  return true;
}

}  // namespace zelsound
