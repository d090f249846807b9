/*
 * Keeps the clips in a map by name and forwards each by-name call to the clip found there; an
 * unknown name does nothing or gives a neutral value. Init has to run before files can be opened,
 * as it makes the manager that opens them. Play, PlayLoop and UnPause also offer the clip to the
 * worker thread, and Update then either advances the worker's clocks or decodes the playing clips
 * itself.
 */
#include "video/VideoPlayer.h"

#include "core/DebugLog.h"
#include "core/GlobalInstance.h"
#include "core/Timer.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"
#include "video/VideoClip.h"
#include "video/VideoLowPerformance.h"
#include "video/VideoWorkerThread.h"

namespace zelvideo {

namespace {
const wchar_t* const kSource = L"..\\VideoPlayer\\Source\\VideoPlayer";
const int kMaxVolumeGroup = 63;
CVideoPlayer* g_player = nullptr;

// A clip made with a null name is found later by its file string, so two clips of one file need
// different names.
std::wstring KeyOf(const wchar_t* file, const wchar_t* name) {
  if (name) return name;
  return file ? file : L"";
}
}  // namespace

CVideoPlayer* CGlobalVideoSystemGetInstance() { return zelcore::GetOrCreateGlobal(g_player); }
void GlobalVideoSystemDestroy() { zelcore::DestroyGlobal(g_player); }
bool GlobalVideoSystemExists() { return g_player != nullptr; }

// Two volumes from the start, because the default group is 1 and createClip indexes the table with
// it unchecked.
CVideoPlayer::CVideoPlayer() : m_worker(new CVideoWorkerThread()), m_groupVolumes{1.0f, 1.0f} {}

CVideoPlayer::~CVideoPlayer() {
  // The clips go first, while the worker still exists, since closing one takes it off the worker's
  // list.
  CVideoPlayer::Release();
  m_worker->ReleaseThread();
  delete m_worker;
}

int CVideoPlayer::Init() {
  Release();
  m_manager = new TheoraVideoManager();
  return 1;
}

void CVideoPlayer::closeClip(CVideoClip* clip) {
  // Has to come first: RemoveClip waits for the lock the worker holds during a whole decoding
  // pass, so once it returns the worker no longer touches this clip and its decoders can be
  // closed.
  m_worker->RemoveClip(clip);
  if (m_manager) {
    TheoraVideoClip* theora = clip->GetPointerClip();
    TheoraVideoClip* alpha = clip->GetPointerAlphaClip();
    m_manager->closeClip(theora);
    m_manager->closeClip(alpha);
  }
  delete clip;
}

void CVideoPlayer::Release() {
  if (m_manager) {
    // The decoders are closed through the manager, so it is deleted only after the last clip.
    for (auto& entry : m_clips) closeClip(entry.second);
    delete m_manager;
    m_manager = nullptr;
  } else {
    for (auto& entry : m_clips) {
      m_worker->RemoveClip(entry.second);
      delete entry.second;
    }
  }
  m_clips.clear();
}

CVideoClip* CVideoPlayer::searchMap(const wchar_t* name) {
  // Building a std::wstring key from a null pointer is undefined, so null counts as an unknown
  // name.
  if (!name) return nullptr;
  auto it = m_clips.find(name);
  return it == m_clips.end() ? nullptr : it->second;
}

// Callers index the table only after a true result. With the two starting entries, group 5 appends
// four, for indexes 2 to 5.
bool CVideoPlayer::inflateVolumeSoundVector(int group) {
  if (group < 0 || group > kMaxVolumeGroup) {
    return ZEL_FAIL_WARNING(false, "V", kSource, L"CVideoPlayer. Invalid volume group %i", group);
  }
  while (static_cast<int>(m_groupVolumes.size()) < group + 1) m_groupVolumes.push_back(1.0f);
  return true;
}

bool CVideoPlayer::createClip(const wchar_t* file, const wchar_t* name) {
  const std::wstring key = KeyOf(file, name);
  if (m_clips.count(key) || !m_manager || !file) return false;
  TheoraVideoClip* theora = m_manager->openClip(file, TH_BGRA, 0, false);
  if (!theora) return false;
  CVideoClip* clip = new CVideoClip(0);
  clip->SetIndexVolume(m_defaultGroup);
  clip->SetVolumeIndex(m_groupVolumes[static_cast<size_t>(m_defaultGroup)]);
  clip->SetPointerClip(theora);
  m_clips[key] = clip;
  return true;
}

bool CVideoPlayer::createAlphaClip(const wchar_t* file, const wchar_t* alphaFile, const wchar_t* name) {
  const std::wstring key = KeyOf(file, name);
  if (m_clips.count(key)) return false;
  if (!m_manager) {
    m_clips[key] = new CVideoClip(0);
    return true;
  }
  TheoraVideoClip* theora = file ? m_manager->openClip(file, TH_BGRA, 0, false) : nullptr;
  if (!theora) return ZEL_FAIL_WARNING(false, "", kSource, L"CLIP CREATION PROBLEMS (FILE NOT FOUND?)");
  TheoraVideoClip* alpha = alphaFile ? m_manager->openClip(alphaFile, TH_RGB, 0, false) : nullptr;
  // Until a CVideoClip holds them, the decoders belong to this function, so each failure from here
  // on closes what was opened.
  if (!alpha) {
    m_manager->closeClip(theora);
    return ZEL_FAIL_WARNING(false, "", kSource, L"ALPHA CLIP CREATION PROBLEMS (FILE NOT FOUND?)");
  }
  if (alpha->getHeight() != theora->getHeight()) {
    m_manager->closeClip(theora);
    m_manager->closeClip(alpha);
    return ZEL_FAIL_WARNING(false, "", kSource, L"ALPHA CLIP HEIGHT MISMATCH");
  }
  if (alpha->getWidth() != theora->getWidth()) {
    m_manager->closeClip(theora);
    m_manager->closeClip(alpha);
    return ZEL_FAIL_WARNING(false, "", kSource, L"ALPHA CLIP WIDTH MISMATCH");
  }
  CVideoClip* clip = new CVideoClip(0);
  clip->SetPointerAlphaClip(theora, alpha);
  m_clips[key] = clip;
  return true;
}

void CVideoPlayer::removeClip(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  if (!clip) return;
  closeClip(clip);
  m_clips.erase(name);
}

void CVideoPlayer::Play(const wchar_t* name, float fadeTime, zelsound::CSound* sound) {
  if (CVideoClip* clip = searchMap(name)) {
    // Started before it is handed over, because the worker drops a clip that reports itself
    // stopped. When AddClip does not get the thread running, Update decodes the clip.
    clip->Play(fadeTime, sound);
    m_worker->AddClip(clip);
  }
}

void CVideoPlayer::PlayLoop(const wchar_t* name, float fadeTime, zelsound::CSound* sound) {
  if (CVideoClip* clip = searchMap(name)) {
    clip->PlayLoop(fadeTime, sound);
    m_worker->AddClip(clip);
  }
}

void CVideoPlayer::Pause(const wchar_t* name) {
  if (CVideoClip* clip = searchMap(name)) clip->Pause();
}

void CVideoPlayer::UnPause(const wchar_t* name) {
  if (CVideoClip* clip = searchMap(name)) {
    clip->UnPause();
    // A clip played before the worker was running is not on its list yet; for one already there
    // this adds nothing.
    m_worker->AddClip(clip);
  }
}

void CVideoPlayer::Stop(const wchar_t* name) {
  // Needs no RemoveClip: the worker drops the clip in the next pass that finds it stopped.
  if (CVideoClip* clip = searchMap(name)) clip->Stop();
}

void CVideoPlayer::Stop(const wchar_t* name, float fadeTime) {
  if (CVideoClip* clip = searchMap(name)) clip->Stop(fadeTime);
}

void CVideoPlayer::Frozen() {
  m_frozen = true;
  // The worker's loop does not read m_frozen, so each clip is told as well; the flag itself halts
  // the clocks and the decoding in Update.
  for (auto& entry : m_clips) entry.second->Frozen();
}

void CVideoPlayer::UnFrozen() {
  m_frozen = false;
  for (auto& entry : m_clips) entry.second->UnFrozen();
}

void CVideoPlayer::SetVolume(int group, float volume) {
  if (!inflateVolumeSoundVector(group)) return;
  m_groupVolumes[static_cast<size_t>(group)] = volume;
  // The table entry serves clips that join the group later; this loop brings those already in it
  // up to date.
  for (auto& entry : m_clips) {
    if (entry.second->GetIndexVolume() == group) entry.second->SetVolumeIndex(volume);
  }
}

void CVideoPlayer::SetVolume(const wchar_t* name, float volume) {
  if (CVideoClip* clip = searchMap(name)) clip->SetVolume(volume);
}

void CVideoPlayer::SetIndexVolume(const wchar_t* name, int group) {
  if (!inflateVolumeSoundVector(group)) return;
  if (CVideoClip* clip = searchMap(name)) {
    clip->SetIndexVolume(group);
    clip->SetVolumeIndex(m_groupVolumes[static_cast<size_t>(group)]);
  }
}

void CVideoPlayer::SetDefaultVolumeIndex(int group) {
  if (inflateVolumeSoundVector(group)) m_defaultGroup = group;
}

float CVideoPlayer::GetVolume(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->GetVolume() : 0.0f;
}

float CVideoPlayer::GetTimeToDisplay(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->GetTimeToDisplay() : 0.0f;
}

void CVideoPlayer::SetTimeToDisplay(const wchar_t* name, float time) {
  if (CVideoClip* clip = searchMap(name)) clip->SetTimeToDisplay(time);
}

float CVideoPlayer::getDuration(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->getDuration() : 0.0f;
}

int CVideoPlayer::getWidth(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->getWidth() : 0;
}

int CVideoPlayer::getHeight(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->getHeight() : 0;
}

bool CVideoPlayer::isPaused(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->isPaused() : false;
}

bool CVideoPlayer::isStopped(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  // An unknown name counts as stopped, so a caller waiting for the end of a removed clip does not
  // wait forever.
  return clip ? clip->isStopped() : true;
}

bool CVideoPlayer::getBufferState(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->getBufferState() : false;
}

bool CVideoPlayer::getClipRestarted(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->getClipRestarted() : false;
}

bool CVideoPlayer::decodeFirstFrame(const wchar_t* name) {
  CVideoClip* clip = searchMap(name);
  return clip ? clip->decodeFirstFrame() : false;
}

void CVideoPlayer::copyBuffer(const wchar_t* name, void* destination, int width, int height, int bytesPerPixel) {
  if (CVideoClip* clip = searchMap(name)) clip->copyBuffer(destination, width, height, bytesPerPixel);
}

int CVideoPlayer::Update(float dt) {
  // Ahead of both early returns, so that queued sound calls go out even when frozen or when the
  // worker decodes.
  for (auto& entry : m_clips) entry.second->FlushSoundCalls();
  if (m_frozen) return 0;
  if (m_worker->IsRunning()) {
    m_worker->UpdateClipTimers(dt);
    return 0;
  }
  zelcore::CTimerWinPC timer;
  int counted = 0;
  for (auto& entry : m_clips) {
    CVideoClip* clip = entry.second;
    if (!clip->isPlaying()) continue;
    clip->UpdateTimer(dt);
    clip->UpdateSeek();
    clip->decodeNextFrame();
    clip->Update();
    ++counted;
  }
  // While the low-performance state is active, AddClip does not start the worker; a frame with no
  // clip playing clears it.
  if (counted > 0) UpdateStateLowPerformance();
  else ClearStateLowPerformance();
  // A cheap frame is used to decode ahead: at 0.013 on the timer each playing clip gets one more
  // decodeNextFrame, at 0.025 none does. The clocks do not move again.
  if (counted > 0 && timer.GetAbsoluteTime() < 0.02) {
    for (auto& entry : m_clips) {
      CVideoClip* clip = entry.second;
      if (clip->isPlaying()) clip->decodeNextFrame();
    }
  }
  return 0;
}

}  // namespace zelvideo
