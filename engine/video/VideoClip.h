// zelvideo::CVideoClip: one named video of the player: a Theora clip, an optional alpha clip
// (a grey video of the same frame size whose red value becomes the picture's alpha), an
// optional sound track started, paused, stopped and restarted with the picture, a fade and the
// real-time timer that drives its clock. The player's manager owns the Theora clips; the clip
// neither opens nor deletes them.
//
// Threads: every operation is called on the main thread, except Update, decodeNextFrame,
// UpdateSeek, isPaused and isStopped, and the Stop of a finished clip, which the decoding
// worker calls. The clip's mutex guards the current frames, the display time, the fade and the
// queued sound-track calls. The sound track is a main-thread object: calls the worker would
// make on it are queued and made by the next FlushSoundCalls on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/Mutex.h"
#include "core/Timer.h"

class TheoraDecodedFrame;
class TheoraVideoClip;

namespace zelsound {
class CSound;
}

namespace zelvideo {

class CVideoWorkerThread;

class CVideoClip {
 public:
  explicit CVideoClip(int volumeGroup);
  ~CVideoClip();
  CVideoClip(const CVideoClip&) = delete;
  CVideoClip& operator=(const CVideoClip&) = delete;

  void SetPointerClip(TheoraVideoClip* clip);
  void SetPointerAlphaClip(TheoraVideoClip* clip, TheoraVideoClip* alphaClip);
  // Stop, then hand the clip over (the caller closes it) and forget it.
  TheoraVideoClip* GetPointerClip();
  TheoraVideoClip* GetPointerAlphaClip();

  // The sound track (not owned; none for a silent video) starts with the picture.
  void Play(float fadeTime, zelsound::CSound* sound);
  void Play(zelsound::CSound* sound) { Play(0.0f, sound); }
  void PlayLoop(float fadeTime, zelsound::CSound* sound);
  void PlayLoop(zelsound::CSound* sound) { PlayLoop(0.0f, sound); }
  void Stop();
  // A fade-out that ends in a stop; the sound track fades over the given time.
  void Stop(float fadeTime);
  void Pause();
  void UnPause();
  void Frozen();
  void UnFrozen();

  // Advances the clip's clock by the real time since the previous call (the argument is not
  // used) and runs the fade.
  void UpdateTimer(float dt);
  // Clips are never repositioned.
  void UpdateSeek() {}
  // False without a clip or with a full queue; else decodes and true.
  bool decodeNextFrame();
  // Takes the picture that is due; stops a finished clip; restarts the sound on a new pass.
  void Update();
  // The first picture as a still: true when it (and its alpha picture) is there.
  bool decodeFirstFrame();
  // Copies the current picture once into 32-bit memory of width x height pixels (rows width x 4
  // bytes apart); the last argument is not used.
  void copyBuffer(void* destination, int width, int height, int bytesPerPixel);

  void SetTimeToDisplay(float) {}
  float GetTimeToDisplay();
  void SetVolume(float volume);
  void SetVolumeIndex(float groupVolume) { m_groupVolume = groupVolume; }
  void SetIndexVolume(int group) { m_volumeGroup = group; }
  int GetIndexVolume() const { return m_volumeGroup; }
  float GetVolume() const { return m_volume; }
  float GetVolumeIndex() const { return m_groupVolume; }

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  float getDuration() const;
  bool isPaused() const { return m_paused.load(); }
  // Started and neither paused nor stopped (a finished clip still counts until Update stops it).
  bool isPlaying() const { return !m_stopped.load() && !m_paused.load(); }
  bool isStopped() const;
  bool isFrozen() const { return m_frozen.load(); }
  bool isLooping() const { return m_looping.load(); }
  bool getBufferState();
  bool getClipRestarted() const { return m_restarted.load() == 1; }

  void SetWorker(CVideoWorkerThread* worker) { m_worker.store(worker); }
  CVideoWorkerThread* GetWorker() const { return m_worker.load(); }
  // The Theora clip, for looking at (none without one).
  TheoraVideoClip* GetTheoraClip() const { return m_clip; }
  // Makes the sound-track calls queued off the main thread (main thread only).
  void FlushSoundCalls();
  // The number of the picture copyBuffer last copied (-1 before one).
  int GetShownFrameNumber() const { return m_shownFrame.load(); }
  // The thread that last decoded a picture of the clip.
  std::thread::id GetDecodingThread() const;

 private:
  struct SSoundCall {
    zelsound::CSound* sound;
    bool play;  // else stop
    float fade;
  };

  void PlayPr(float fadeTime, bool looping, zelsound::CSound* sound);
  void StopPr(bool removeFromWorker);
  void ClearInfo();
  void SoundStop(float fade);
  void SoundPlay(float fade);

  TheoraVideoClip* m_clip = nullptr;
  TheoraVideoClip* m_alphaClip = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::atomic<bool> m_stopped{true};
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_looping{false};
  float m_displayTime = 0.0f;
  float m_groupVolume = 1.0f;
  float m_volume = 1.0f;
  int m_volumeGroup;
  float m_fadeTime = 0.0f;
  bool m_fadeIn = false;
  bool m_fading = false;
  float m_fadeProgress = 0.0f;
  TheoraDecodedFrame* m_frame = nullptr;
  TheoraDecodedFrame* m_alphaFrame = nullptr;
  std::atomic<int32_t> m_restarted{0};
  std::atomic<bool> m_frozen{false};
  zelsound::CSound* m_sound = nullptr;
  std::atomic<CVideoWorkerThread*> m_worker{nullptr};
  mutable zelcore::CMutex m_mutex;
  zelcore::CTimerWinPC m_timer;
  std::vector<SSoundCall> m_soundCalls;
  std::atomic<std::thread::id> m_decodingThread{};
  std::atomic<int> m_shownFrame{-1};
};

}  // namespace zelvideo
