/*
 * Finds sounds by name and delays their start: the play calls only queue a request, and Update
 * runs the queue once per frame, up to the number of channels. A sound has at most one accepted
 * request waiting, tracked in a pending set beside the queue. Queries, pausing and volume changes
 * run that request early so that they act on the sound as already started, while Stop cancels it.
 * When the sound system failed to start, name lookups yield nothing and the calls become no-ops.
 */
#include "sound/GameSoundSystem.h"

#include "core/DebugLog.h"
#include "core/GlobalInstance.h"
#include "sound/Sound.h"
#include "sound/SoundExtension.h"
#include "sound/SoundSystemWinPC.h"

namespace zelgame {

namespace {
const wchar_t* const kSource = L"..\\Game\\Source\\GameSound\\GameSoundSystem";
CGameSoundSystem* g_gameSoundSystem = nullptr;
}  // namespace

CGameSoundSystem* CGlobalGameSoundSystemGetInstance() { return zelcore::GetOrCreateGlobal(g_gameSoundSystem); }
// Tests the pointer alone, so asking does not create the instance.
bool GlobalGameSoundSystemExists() { return g_gameSoundSystem != nullptr; }
void GlobalGameSoundSystemDestroy() { zelcore::DestroyGlobal(g_gameSoundSystem); }

SInitSoundInfo::SInitSoundInfo() : Name{0}, Volume(1.0f), Value1(0), Value2(0), File{0} {}

CGameSoundSystem::CGameSoundSystem() = default;

CGameSoundSystem::~CGameSoundSystem() { CGameSoundSystem::Release(); }

// A missing sound system counts as failed, the same as one whose start went wrong.
bool CGameSoundSystem::SystemFailed() const {
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  return !system || system->IsErrorInitSystem();
}

// Reports a name once, with the context of the first caller, until Release clears the set. Without
// this a lookup repeated each frame would flood the log.
void CGameSoundSystem::AddLogErrorNotFindSound(const wchar_t* name, const wchar_t* context) {
  const std::wstring key = name ? name : L"";
  if (!m_missingNames.insert(key).second) return;
  ZEL_LOG_ERROR("", kSource, L"%ls. No find sound %ls", context, key.c_str());
}

// Returns the position in m_entries, or -1 for a null or unknown name. With runPending, a request
// queued for the sound is run before the caller looks at it.
int32_t CGameSoundSystem::GetIndexSound(const wchar_t* name, const wchar_t* context, bool runPending) {
  auto found = name ? m_nameIndex.find(name) : m_nameIndex.end();
  if (found == m_nameIndex.end()) {
    AddLogErrorNotFindSound(name, context);
    return -1;
  }
  // A query sees the sound that was asked for this frame already playing.
  if (runPending) EraseSoundFromSetPlay(m_entries[found->second].sound.get(), true);
  return found->second;
}

// The failure test comes first, so a game without a sound device logs no missing names. On an
// unknown name or a failed system, index is left untouched; callers use it only when the returned
// sound is not null.
zelsound::CSound* CGameSoundSystem::FindSound(const wchar_t* name, const wchar_t* context, bool runPending,
                                              int32_t* index) {
  if (SystemFailed()) return nullptr;
  const int32_t at = GetIndexSound(name, context, runPending);
  if (at < 0) return nullptr;
  if (index) *index = at;
  return m_entries[at].sound.get();
}

// Returns 1 when the request is queued, not when the sound starts. A second request for the same
// sound before the first is run or cancelled returns 0 and is ignored: Play followed by PlayLoop
// in one frame plays without looping.
int CGameSoundSystem::PlaySoundW(zelsound::CSound* sound, float fadeIn, bool restart, int32_t priority, bool loop) {
  if (!sound) return 0;
  if (!m_pending.insert(sound).second) return 0;
  SPlayRequest request;
  request.sound = sound;
  request.priority = priority;
  request.fadeIn = fadeIn;
  request.restart = restart;
  request.loop = loop;
  m_playQueue.emplace(priority, request);
  return 1;
}

bool CGameSoundSystem::RunRequest(const SPlayRequest& request) {
  if (!request.sound) return true;
  // Play on a paused sound resumes it, which UnPause relies on, so a restart has to stop the sound
  // first.
  if (request.restart) request.sound->Stop(0.0f);
  return request.loop ? request.sound->PlayLoop(request.priority, request.fadeIn)
                      : request.sound->Play(request.priority, request.fadeIn);
}

// Returns whether the sound was marked as pending, not whether it started. The mark goes before
// the walk, so after a failed start further queries do not retry the request; it waits for Update.
bool CGameSoundSystem::EraseSoundFromSetPlay(zelsound::CSound* sound, bool runNow) {
  if (!sound || m_pending.erase(sound) == 0) return false;
  for (auto it = m_playQueue.begin(); it != m_playQueue.end();) {
    if (it->second.sound != sound) {
      ++it;
      continue;
    }
    // A request that could not start stays for Update, and ends the walk.
    if (runNow && !RunRequest(it->second)) break;
    // Erasing after a successful run keeps Update from starting the sound a second time.
    it = m_playQueue.erase(it);
  }
  return true;
}

// Returns 1 without a working device too, so that the game can go on silently. It returns 0 when
// there is no sound system object or when its Init fails without IsErrorInitSystem reporting an
// error.
int CGameSoundSystem::Init(int32_t groups, const char* deviceName) {
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  if (!system) return 0;
  if (system->Init(groups, deviceName)) return 1;
  if (!system->IsErrorInitSystem()) return 0;
  ZEL_LOG_INFO("S", kSource, L"No sound device: the game runs without sound.");
  return 1;
}

bool CGameSoundSystem::IsErrorInitSystem() { return SystemFailed(); }

void CGameSoundSystem::Frozen() {
  if (zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance()) system->Frozen();
}
void CGameSoundSystem::UnFrozen() {
  if (zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance()) system->UnFrozen();
}
void CGameSoundSystem::FrozenVolume() {
  if (zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance()) system->FrozenVolume();
}
void CGameSoundSystem::UnFrozenVolume() {
  if (zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance()) system->UnFrozenVolume();
}

void CGameSoundSystem::SetVolume(int32_t group, float volume) {
  if (zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance()) system->SetVolume(group, volume);
}

void CGameSoundSystem::SetVolume(const wchar_t* name, float volume) {
  int32_t index = -1;
  // The given volume scales the entry's own: 0.5 in the entry and 0.8 here set 0.4.
  if (zelsound::CSound* sound = FindSound(name, L"SetVolume sound", true, &index))
    sound->SetVolume(m_entries[index].volume * volume);
}

int CGameSoundSystem::LoadSound(const wchar_t* file, zelsound::CSound* sound, int32_t cached, int32_t mayStream) {
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  return system && system->LoadSound(file, sound, cached, mayStream, 0) ? 1 : 0;
}

int CGameSoundSystem::CloneSound(zelsound::CSound* destination, zelsound::CSound* source) {
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  return system && system->CloneSound(destination, source) ? 1 : 0;
}

int CGameSoundSystem::Play(const wchar_t* name, float fadeIn, bool restart) {
  int32_t index = -1;
  // The lookup must not run a queued request: that would clear the pending mark, and a repeated
  // Play in one frame would start the sound and then queue it again.
  zelsound::CSound* sound = FindSound(name, L"Play sound", false, &index);
  return sound ? PlaySoundW(sound, fadeIn, restart, m_entries[index].priority, false) : 0;
}

int CGameSoundSystem::PlayLoop(const wchar_t* name, float fadeIn, bool restart) {
  int32_t index = -1;
  zelsound::CSound* sound = FindSound(name, L"Play loop sound", false, &index);
  return sound ? PlaySoundW(sound, fadeIn, restart, m_entries[index].priority, true) : 0;
}

// Uses the caller's priority instead of the one stored in the entry.
int CGameSoundSystem::PlayP(const wchar_t* name, int32_t priority, float fadeIn, bool restart) {
  zelsound::CSound* sound = FindSound(name, L"Play sound prioritet", false);
  return sound ? PlaySoundW(sound, fadeIn, restart, priority, false) : 0;
}

int CGameSoundSystem::PlayLoopP(const wchar_t* name, int32_t priority, float fadeIn, bool restart) {
  zelsound::CSound* sound = FindSound(name, L"Play loop sound prioritet", false);
  return sound ? PlaySoundW(sound, fadeIn, restart, priority, true) : 0;
}

void CGameSoundSystem::Stop(const wchar_t* name, float fadeOut) {
  zelsound::CSound* sound = FindSound(name, L"Stop sound", false);
  if (!sound) return;
  sound->Stop(fadeOut);
  // Without this, Update would start the sound again right after the stop. The lookup above leaves
  // the request unrun for the same reason.
  EraseSoundFromSetPlay(sound, false);
}

// A sound asked for in this frame is started first and then paused; left in the queue, it would
// start in Update despite the pause.
int CGameSoundSystem::Pause(const wchar_t* name) {
  zelsound::CSound* sound = FindSound(name, L"Pause sound", true);
  return sound && sound->Pause() ? 1 : 0;
}

int CGameSoundSystem::UnPause(const wchar_t* name) {
  zelsound::CSound* sound = FindSound(name, L"UnPause sound", true);
  // Play would also start a stopped sound, so any state but paused is turned away. The managers
  // can therefore call this for names that are not paused.
  if (!sound || sound->IsState() != zelsound::SOURCE_PAUSED) return 0;
  return sound->Play(0.0f) ? 1 : 0;
}

// The count does not keep the sound alive: Release frees it whatever the count is, and the pointer
// is invalid from then on.
zelsound::CSound* CGameSoundSystem::LockSound(const wchar_t* name) {
  int32_t index = -1;
  zelsound::CSound* sound = FindSound(name, L"LockSound", false, &index);
  if (sound) ++m_entries[index].iLock;
  return sound;
}

void CGameSoundSystem::UnlockSound(const wchar_t* name) {
  int32_t index = -1;
  if (!FindSound(name, L"UnlockSound", false, &index)) return;
  // The count stays negative after an unmatched unlock, for example 0 to -1, so Release reports
  // the entry again.
  if (--m_entries[index].iLock < 0) ZEL_LOG_ERROR("", kSource, L"UnlockSound. iLock < 0 name sound %ls", name);
}

// SOURCE_ERROR stands for an unknown name as well as a failed system; CGManagerSound drops names
// on it.
zelsound::ESource_State CGameSoundSystem::IsState(const wchar_t* name) {
  zelsound::CSound* sound = FindSound(name, L"IsState sound", true);
  return sound ? sound->IsState() : zelsound::SOURCE_ERROR;
}

int CGameSoundSystem::IsLoop(const wchar_t* name) {
  zelsound::CSound* sound = FindSound(name, L"IsLoop sound", true);
  return sound && sound->IsLoop() ? 1 : 0;
}

float CGameSoundSystem::GetTimeSoundPlay(const wchar_t* name) {
  zelsound::CSound* sound = FindSound(name, L"GetTimeSoundPlay", true);
  return sound ? sound->GetTimePlay() : 0.0f;
}

int CGameSoundSystem::Update() {
  if (!m_playQueue.empty()) {
    zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
    int32_t left = system ? system->GetNumSources() : 0;
    // A failed request uses up its turn as well and is not retried. With 32 channels and 40
    // requests, the first 32 in the queue are run and 8 are dropped; without a sound system all
    // are dropped.
    for (auto it = m_playQueue.begin(); it != m_playQueue.end() && left > 0; ++it, --left) RunRequest(it->second);
    // Requests beyond the channel count are dropped, not kept for the next frame.
    m_playQueue.clear();
  }
  // Lets the sounds be requested again in the next frame.
  m_pending.clear();
  return 1;
}

// Swaps the extension for .ogg; a name without one simply gains it, as "wind" becomes "wind.ogg".
void CGameSoundSystem::TestSoundsFormat(std::wstring& file) {
  const size_t start = zelsound::ExtensionStart(file);
  if (start != std::wstring::npos) file.erase(start);
  file += L".ogg";
}

// The queue and the pending set hold plain pointers to the sounds, and the name index holds
// positions in m_entries, so they must be emptied along with the entries. The sound system itself
// is not released here.
void CGameSoundSystem::Release() {
  for (SGameSoundEntry& entry : m_entries) {
    if (entry.iLock < 0 && entry.sound)
      ZEL_LOG_ERROR("", kSource, L"Release. iLock < 0 name sound %ls", entry.sound->GetFileName());
    entry.sound.reset();
  }
  m_entries.clear();
  m_nameIndex.clear();
  m_missingNames.clear();
  m_playQueue.clear();
  m_pending.clear();
}

void CGameSoundSystem::AddEntry(const std::wstring& name, float volume, std::unique_ptr<zelsound::CSound> sound,
                                int32_t priority, int32_t cached) {
  // Must come before the push_back, while the size is still the position the new entry will take:
  // with 3 entries stored, the name maps to 3.
  m_nameIndex.emplace(name, int32_t(m_entries.size()));
  SGameSoundEntry entry;
  entry.volume = volume;
  entry.sound = std::move(sound);
  entry.priority = priority;
  entry.cached = cached;
  m_entries.push_back(std::move(entry));
}

}  // namespace zelgame
