/*
 * Plays one Theora clip together with its alpha clip and sound track. UpdateTimer moves the clip's
 * clock, decodeNextFrame has the next picture decoded, Update takes the due one into m_frame and
 * m_alphaFrame, and copyBuffer writes it out and gives it back. Starting, changing or handing over
 * a clip begins with StopPr(true), which takes it off the worker and clears what the last play
 * left. The frame pointers belong to the Theora clip's queue and are only borrowed here.
 */
#include "video/VideoClip.h"

#include <algorithm>
#include <cstring>

#include "sound/Sound.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraTimer.h"
#include "video/TheoraVideoClip.h"
#include "video/VideoWorkerThread.h"

namespace zelvideo {

namespace {
// Holds the mutex to the end of the enclosing scope, so an early return releases it too.
class CClipLock {
 public:
  explicit CClipLock(zelcore::CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(INFINITE); }
  ~CClipLock() { m_mutex.Unlock(); }

 private:
  zelcore::CMutex& m_mutex;
};
}  // namespace

CVideoClip::CVideoClip(int volumeGroup) : m_volumeGroup(volumeGroup) {}

CVideoClip::~CVideoClip() { StopPr(true); }

void CVideoClip::SetPointerClip(TheoraVideoClip* clip) { SetPointerAlphaClip(clip, nullptr); }

void CVideoClip::SetPointerAlphaClip(TheoraVideoClip* clip, TheoraVideoClip* alphaClip) {
  StopPr(true);
  // Only after the first stop, which still has to reach the old track.
  m_sound = nullptr;
  m_clip = clip;
  m_alphaClip = alphaClip;
  m_width = clip ? clip->getWidth() : 0;
  m_height = clip ? clip->getHeight() : 0;
  // The second stop works on the new clip, so it too begins stopped and without frames; with no
  // track set it makes no sound call.
  StopPr(true);
}

TheoraVideoClip* CVideoClip::GetPointerClip() {
  // Before m_clip is cleared, because StopPr reaches the Theora clip through it.
  StopPr(true);
  TheoraVideoClip* clip = m_clip;
  m_clip = nullptr;
  return clip;
}

TheoraVideoClip* CVideoClip::GetPointerAlphaClip() {
  StopPr(true);
  TheoraVideoClip* clip = m_alphaClip;
  m_alphaClip = nullptr;
  return clip;
}

void CVideoClip::SoundStop(float fade) {
  if (!m_sound) return;
  if (IsVideoWorkerThread()) {
    CClipLock lock(m_mutex);
    // The entry keeps its own track pointer, so the later flush doesn't depend on what m_sound is
    // by then.
    m_soundCalls.push_back({m_sound, false, fade});
    return;
  }
  m_sound->Stop(fade);
}

void CVideoClip::SoundPlay(float fade) {
  if (!m_sound) return;
  if (IsVideoWorkerThread()) {
    CClipLock lock(m_mutex);
    m_soundCalls.push_back({m_sound, true, fade});
    return;
  }
  m_sound->Play(fade);
}

void CVideoClip::FlushSoundCalls() {
  std::vector<SSoundCall> calls;
  {
    CClipLock lock(m_mutex);
    // Swapped out under the lock and made outside it: the worker isn't held up by the sound calls,
    // and what it queues meanwhile waits for the next flush.
    calls.swap(m_soundCalls);
  }
  for (const SSoundCall& call : calls) {
    if (call.play) call.sound->Play(call.fade);
    else call.sound->Stop(call.fade);
  }
}

void CVideoClip::PlayPr(float fadeTime, bool looping, zelsound::CSound* sound) {
  StopPr(true);
  if (m_clip) {
    {
      CClipLock lock(m_mutex);
      // Calls queued for an earlier play must not reach the track that starts now.
      m_soundCalls.clear();
      if (fadeTime > 0.0f) {
        m_fadeIn = true;
        m_fading = true;
        m_fadeProgress = 0.0f;
        m_fadeTime = fadeTime;
      }
    }
    // Has to follow StopPr, whose ClearInfo turns looping off.
    m_looping.store(looping);
    m_clip->setLooping(looping);
    m_clip->startPlayback(m_alphaClip);
    // Clears a restart flag raised before now; the next Update would otherwise stop and start the
    // track again.
    m_clip->takeRestartedFlag();
    m_sound = sound;
    if (m_sound) {
      m_sound->Stop(0.0f);
      m_sound->SetVolume(m_volume);
      m_sound->Play(fadeTime);
    }
    // A frozen clip is started but its clock isn't resumed here; UnFrozen does that.
    if (!m_frozen.load()) m_clip->resumePlayback();
    // Opened after the clip and the track are set up, because Update and UpdateTimer do nothing
    // while m_stopped is true.
    m_stopped.store(false);
    m_paused.store(false);
  }
  m_timer.ZeroTimer();
}

void CVideoClip::Play(float fadeTime, zelsound::CSound* sound) { PlayPr(fadeTime, false, sound); }

void CVideoClip::PlayLoop(float fadeTime, zelsound::CSound* sound) { PlayPr(fadeTime, true, sound); }

void CVideoClip::ClearInfo() {
  CClipLock lock(m_mutex);
  m_looping.store(false);
  m_displayTime = 0.0f;
  m_frame = nullptr;
  m_alphaFrame = nullptr;
  m_fadeIn = false;
  m_fading = false;
  m_fadeTime = 0.0f;
  m_fadeProgress = 0.0f;
  m_restarted.store(0);
}

// Update, Pause and Frozen pass false and leave the clip with its worker. The lock covers just the
// Theora calls, since SoundStop (on the worker) and ClearInfo take the mutex themselves.
void CVideoClip::StopPr(bool removeFromWorker) {
  if (removeFromWorker) {
    if (CVideoWorkerThread* worker = m_worker.load()) worker->RemoveClip(this);
  }
  if (m_clip) {
    // A finished clip may be stopped by the worker and the main thread at once.
    CClipLock lock(m_mutex);
    m_clip->stopPlayback();
    m_clip->clearFrames();
  }
  SoundStop(2.0f);
  m_stopped.store(true);
  m_paused.store(false);
  ClearInfo();
}

void CVideoClip::Stop() { StopPr(true); }

void CVideoClip::Stop(float fadeTime) {
  if (fadeTime <= 0.0f || !m_clip) {
    StopPr(true);
    return;
  }
  {
    CClipLock lock(m_mutex);
    m_fadeIn = false;
    m_fading = true;
    m_fadeProgress = 0.0f;
    // With a duration of 10, a clock at 8 and a fade of 3, 2 are left and the picture fades over
    // 2, so the fade doesn't outlast the clip. With the clock at 12 the result is negative and the
    // full 3 are used.
    const float left = m_clip->getDuration() - m_clip->getTimer()->getTime();
    // Past the first pass of a loop the clock has outgrown the duration: the fade then takes
    // the time given.
    m_fadeTime = left > 0.0f ? std::min(fadeTime, left) : fadeTime;
  }
  SoundStop(fadeTime);
}

void CVideoClip::Pause() {
  if (m_clip && m_clip->isFinished()) StopPr(false);
  if (m_stopped.load()) return;
  if (m_clip) m_clip->pausePlayback();
  if (m_sound) m_sound->Pause();
  m_paused.store(true);
}

void CVideoClip::UnPause() {
  if (m_stopped.load() || !m_paused.load()) return;
  // While frozen only the paused flag is dropped; UnFrozen then resumes the clip.
  if (!m_frozen.load()) {
    if (m_clip) m_clip->resumePlayback();
    SoundPlay(0.0f);
  }
  m_timer.ZeroTimer();
  m_paused.store(false);
}

void CVideoClip::Frozen() {
  if (m_frozen.load()) return;
  if (m_clip && m_clip->isFinished()) StopPr(false);
  if (m_clip) m_clip->pausePlayback();
  m_frozen.store(true);
  m_timer.ZeroTimer();
}

void CVideoClip::UnFrozen() {
  if (!m_frozen.load()) return;
  // A clip that was also paused stays so: after Pause, Frozen and UnFrozen it still waits for
  // UnPause.
  if (!m_paused.load() && !m_stopped.load()) {
    if (m_clip) m_clip->resumePlayback();
    SoundPlay(0.0f);
  }
  m_frozen.store(false);
  m_timer.ZeroTimer();
}

void CVideoClip::UpdateTimer(float) {
  if (m_paused.load() || m_stopped.load() || m_frozen.load()) return;
  const float elapsed = static_cast<float>(m_timer.GetElapsedTime());
  if (!m_clip) return;
  // A looping clip's clock and fade stand still until the queue is full. The elapsed time was
  // already read above and is dropped, so the clock doesn't jump once decoding catches up.
  if (m_looping.load() && m_clip->getReadyFrameCount() != m_clip->getQueueSize()) return;
  m_clip->advanceTime(elapsed);
  bool fadeOutDone = false;
  {
    CClipLock lock(m_mutex);
    if (m_fading && m_fadeTime > 0.0f) {
      // Progress runs from 0 to 1: with a fade time of 2, a step of 0.5 adds 0.25 and the fade
      // ends on the fourth.
      m_fadeProgress += elapsed / m_fadeTime;
      if (m_fadeProgress >= 1.0f) {
        m_fadeProgress = 1.0f;
        m_fading = false;
        fadeOutDone = !m_fadeIn;
      }
    }
  }
  // Outside the block above, since StopPr locks the mutex itself. A finished fade-in doesn't come
  // here.
  if (fadeOutDone) StopPr(true);
}

bool CVideoClip::decodeNextFrame() {
  if (!m_clip || m_clip->getReadyFrameCount() == m_clip->getQueueSize()) return false;
  m_decodingThread.store(std::this_thread::get_id());
  m_clip->decodeNextFrame();
  return true;
}

void CVideoClip::Update() {
  if (m_frozen.load() || m_stopped.load() || m_paused.load() || !m_clip) return;
  // The flag lasts until the next Update that gets past the check above.
  m_restarted.store(0);
  if (m_clip->isFinished()) {
    StopPr(false);
  } else {
    CClipLock lock(m_mutex);
    TheoraDecodedFrame* frame = nullptr;
    TheoraDecodedFrame* alpha = nullptr;
    m_clip->takeDueFrame(&frame, &alpha);
    m_frame = frame;
    m_alphaFrame = alpha;
    if (frame && alpha) m_displayTime = frame->mTimeToDisplay;
  }
  if (m_clip->takeRestartedFlag()) {
    m_restarted.store(1);
    SoundStop(0.0f);
    SoundPlay(0.0f);
  }
}

void CVideoClip::copyBuffer(void* destination, int width, int height, int) {
  CClipLock lock(m_mutex);
  if (!m_clip || !m_frame) return;
  m_shownFrame.store(m_frame->mFrameNumber);
  unsigned char* out = static_cast<unsigned char*>(destination);
  // Only the part that both the picture and the destination have is copied.
  const int rows = std::min(m_height, height);
  const int columns = std::min(m_width, width);
  if (m_alphaFrame) {
    if (out && m_frame->getBuffer() && m_alphaFrame->getBuffer() && rows > 0 && columns > 0) {
      const int frameRow = m_clip->getStride() * 4;
      // Strides count pixels: the colour picture has 4 bytes for each, the alpha picture 3.
      const int alphaRow = m_alphaClip ? m_alphaClip->getStride() * 3 : m_width * 3;
      for (int r = 0; r < rows; ++r) {
        uint32_t* d = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(r) * width * 4);
        const unsigned char* f = m_frame->getBuffer() + static_cast<ptrdiff_t>(r) * frameRow;
        const unsigned char* a = m_alphaFrame->getBuffer() + static_cast<ptrdiff_t>(r) * alphaRow;
        for (int c = 0; c < columns; ++c) {
          uint32_t pixel;
          std::memcpy(&pixel, f + c * 4, 4);
          // The mask keeps the three colour bytes and limits the top one: pixel 0xFF102030 with a
          // red value of 0x80 becomes 0x80102030.
          const uint32_t mask = (static_cast<uint32_t>(a[c * 3]) << 24) | 0x00FFFFFFu;
          pixel &= mask;
          std::memcpy(d + c, &pixel, 4);
        }
      }
    }
    m_frame = nullptr;
    m_alphaFrame = nullptr;
    m_clip->releaseShownFrame();
    return;
  }
  if (out && m_frame->getBuffer() && width > 0 && height > 0) {
    // Zeroes what the picture doesn't cover: a 500 by 200 picture in a 512 by 256 destination
    // leaves 12 columns and 56 rows at 0.
    std::memset(out, 0, static_cast<size_t>(width) * height * 4);
    const int frameRow = m_clip->getStride() * 4;
    for (int r = 0; r < rows && columns > 0; ++r) {
      std::memcpy(out + static_cast<ptrdiff_t>(r) * width * 4, m_frame->getBuffer() + static_cast<ptrdiff_t>(r) * frameRow,
                  static_cast<size_t>(columns) * 4);
    }
  }
  m_clip->releaseShownFrame();
  m_frame = nullptr;
}

bool CVideoClip::decodeFirstFrame() {
  StopPr(true);
  CClipLock lock(m_mutex);
  if (!m_clip) return false;
  // m_stopped stays true, so Update and UpdateTimer leave the still alone; it waits in m_frame for
  // copyBuffer.
  m_clip->startPlayback(m_alphaClip);
  m_decodingThread.store(std::this_thread::get_id());
  m_clip->decodeNextFrame();
  TheoraDecodedFrame* frame = nullptr;
  TheoraDecodedFrame* alpha = nullptr;
  m_clip->takeDueFrame(&frame, &alpha);
  m_frame = frame;
  m_alphaFrame = alpha;
  return m_frame && (!m_alphaClip || m_alphaFrame);
}

float CVideoClip::GetTimeToDisplay() {
  CClipLock lock(m_mutex);
  if (!m_clip) return m_displayTime;
  TheoraDecodedFrame* frame = nullptr;
  TheoraDecodedFrame* alpha = nullptr;
  const bool due = m_clip->takeDueFrame(&frame, &alpha) && frame;
  if (due) m_displayTime = frame->mTimeToDisplay;
  // Taking the due frame may have given late ones back, the current one among them: a picture
  // still to be copied is the one due now.
  if (m_frame) {
    m_frame = due ? frame : nullptr;
    m_alphaFrame = due ? alpha : nullptr;
  }
  return m_displayTime;
}

void CVideoClip::SetVolume(float volume) {
  m_volume = volume;
  if (m_sound) m_sound->SetVolume(volume);
}

float CVideoClip::getDuration() const { return m_clip ? m_clip->getDuration() : 0.0f; }

bool CVideoClip::isStopped() const { return m_stopped.load() || (m_clip && m_clip->isFinished()); }

bool CVideoClip::getBufferState() {
  CClipLock lock(m_mutex);
  // With an alpha clip a colour picture alone isn't enough.
  return m_alphaClip ? (m_frame && m_alphaFrame) : m_frame != nullptr;
}

std::thread::id CVideoClip::GetDecodingThread() const { return m_decodingThread.load(); }

}  // namespace zelvideo
