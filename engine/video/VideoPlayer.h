// zelvideo::CVideoPlayer: the engine's video service. It owns every open video by name (names
// compare exactly), decodes the playing ones once a frame on the main thread or on its worker
// on capable devices, keeps the group volumes and a frozen state, and copies a video's current
// picture into a caller's 32-bit texture memory. Main thread only (the worker is its own).
//
// A clip is decoded in mode 5 (B, G, R, A bytes) and its alpha clip in mode 1; videos are read
// by their full operating-system path, so only from plain folders.
#pragma once

#include <map>
#include <string>
#include <vector>

class TheoraVideoManager;

namespace zelsound {
class CSound;
}

namespace zelvideo {

class CVideoClip;
class CVideoWorkerThread;

class CVideoPlayer {
 public:
  CVideoPlayer();
  virtual ~CVideoPlayer();
  CVideoPlayer(const CVideoPlayer&) = delete;
  CVideoPlayer& operator=(const CVideoPlayer&) = delete;

  // Release, then a new decoding manager. 1.
  virtual int Init();
  // Makes the queued sound-track calls, then advances and decodes (or hands the clocks to the
  // worker). 0.
  virtual int Update(float dt);
  // Every clip closed and deleted, the manager deleted.
  virtual void Release();

  // The key is the name, or the file when the name is null. False when the key is taken, there
  // is no manager or the file gives no clip (nothing logged: the caller reports it).
  bool createClip(const wchar_t* file, const wchar_t* name);
  // The same with an alpha file of the same frame size; each failure is logged as a warning.
  bool createAlphaClip(const wchar_t* file, const wchar_t* alphaFile, const wchar_t* name);
  void removeClip(const wchar_t* name);

  void Play(const wchar_t* name, float fadeTime, zelsound::CSound* sound);
  void Play(const wchar_t* name, zelsound::CSound* sound) { Play(name, 0.0f, sound); }
  void PlayLoop(const wchar_t* name, float fadeTime, zelsound::CSound* sound);
  void PlayLoop(const wchar_t* name, zelsound::CSound* sound) { PlayLoop(name, 0.0f, sound); }
  void Pause(const wchar_t* name);
  void UnPause(const wchar_t* name);
  void Stop(const wchar_t* name);
  void Stop(const wchar_t* name, float fadeTime);
  void Frozen();
  void UnFrozen();
  bool IsFrozen() const { return m_frozen; }

  // Groups are 0 or more; a group outside 0 to 63 is logged and ignored.
  void SetVolume(int group, float volume);
  void SetVolume(const wchar_t* name, float volume);
  void SetIndexVolume(const wchar_t* name, int group);
  void SetDefaultVolumeIndex(int group);
  int GetDefaultVolumeIndex() const { return m_defaultGroup; }
  const std::vector<float>& GetGroupVolumes() const { return m_groupVolumes; }
  float GetVolume(const wchar_t* name);
  float GetTimeToDisplay(const wchar_t* name);
  void SetTimeToDisplay(const wchar_t* name, float time);
  float getDuration(const wchar_t* name);
  int getWidth(const wchar_t* name);
  int getHeight(const wchar_t* name);
  bool isPaused(const wchar_t* name);
  bool isStopped(const wchar_t* name);
  bool getBufferState(const wchar_t* name);
  bool getClipRestarted(const wchar_t* name);
  bool decodeFirstFrame(const wchar_t* name);
  void copyBuffer(const wchar_t* name, void* destination, int width, int height, int bytesPerPixel);

  // For tests and the harness: the named clip (none when unknown), the worker, the manager.
  CVideoClip* FindClip(const wchar_t* name) { return searchMap(name); }
  CVideoWorkerThread* GetWorker() { return m_worker; }
  TheoraVideoManager* GetManager() { return m_manager; }
  int GetClipCount() const { return static_cast<int>(m_clips.size()); }

 private:
  CVideoClip* searchMap(const wchar_t* name);
  // Appends 1.0 entries up to the group; false (logged) for a group outside 0 to 63.
  bool inflateVolumeSoundVector(int group);
  void closeClip(CVideoClip* clip);

  TheoraVideoManager* m_manager = nullptr;
  CVideoWorkerThread* m_worker;
  std::map<std::wstring, CVideoClip*> m_clips;
  bool m_frozen = false;
  std::vector<float> m_groupVolumes;
  int m_defaultGroup = 1;
};

// The player, made on the first call; main thread only.
CVideoPlayer* CGlobalVideoSystemGetInstance();
void GlobalVideoSystemDestroy();
// Whether it exists, without making it.
bool GlobalVideoSystemExists();

}  // namespace zelvideo
