/*
 * Decodes the clips on its list in a background loop, while the main thread adds and removes clips
 * and advances their clocks. AddClip starts the thread on demand, and without a running thread it
 * keeps no clip. One mutex guards the list and is held for a whole pass, so adding or removing a
 * clip waits for that pass to end.
 */
#include "video/VideoWorkerThread.h"

#include <algorithm>
#include <cstddef>

#include "core/DevicePerformance.h"
#include "core/Timer.h"
#include "platform/os/Counter.h"
#include "video/VideoClip.h"
#include "video/VideoLowPerformance.h"

namespace zelvideo {

namespace {
thread_local bool t_onWorker = false;

class CWorkerLock {
 public:
  explicit CWorkerLock(zelcore::CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(INFINITE); }
  ~CWorkerLock() { m_mutex.Unlock(); }

 private:
  zelcore::CMutex& m_mutex;
};
}  // namespace

bool IsVideoWorkerThread() { return t_onWorker; }

CVideoWorkerThread::CVideoWorkerThread() = default;

// Called here and not left to the base destructor, because the loop uses the clip list, which is
// gone by then.
CVideoWorkerThread::~CVideoWorkerThread() { CVideoWorkerThread::ReleaseThread(); }

void CVideoWorkerThread::ReleaseThread() {
  zelcore::CThread::ReleaseThread();
  // Cleared last: ExecuteThread sets the flag when it starts and could undo an earlier clear.
  m_running.store(false);
}

bool CVideoWorkerThread::IsRunning() { return m_running.load(); }

int CVideoWorkerThread::GetClipCount() {
  CWorkerLock lock(m_mutex);
  return static_cast<int>(m_clips.size());
}

void CVideoWorkerThread::AddClip(CVideoClip* clip) {
  if (!IsRunning()) {
    zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
    if (performance && performance->GetPerformance(3) >= 2 && !IsActiveStateLowPerformance()) {
      // Running from here on, so that clips added before the thread is scheduled are kept.
      if (StartThread()) m_running.store(true);
    }
  }
  if (!IsRunning() || !clip) return;
  CWorkerLock lock(m_mutex);
  clip->SetWorker(this);
  // Playing a clip again keeps its single entry; a second one would decode it twice per pass.
  if (std::find(m_clips.begin(), m_clips.end(), clip) == m_clips.end()) m_clips.push_back(clip);
}

void CVideoWorkerThread::RemoveClip(CVideoClip* clip) {
  if (!IsRunning()) return;
  CWorkerLock lock(m_mutex);
  m_clips.erase(std::remove(m_clips.begin(), m_clips.end(), clip), m_clips.end());
  if (clip) clip->SetWorker(nullptr);
}

void CVideoWorkerThread::UpdateClipTimers(float dt) {
  if (!IsRunning()) return;
  std::vector<CVideoClip*> clips;
  {
    // Only the copy is locked. The worker may drop a clip from the list meanwhile but does not
    // delete it, so the copied pointer stays usable.
    CWorkerLock lock(m_mutex);
    clips = m_clips;
  }
  for (CVideoClip* clip : clips) clip->UpdateTimer(dt);
}

void CVideoWorkerThread::Rest(int milliseconds) {
  for (int slept = 0; slept < milliseconds && !IsStopRequested(); slept += 10) zelos::Sleep(10);
}

void CVideoWorkerThread::ExecuteThread() {
  t_onWorker = true;
  m_threadId.store(std::this_thread::get_id());
  m_running.store(true);
  zelcore::CTimerWinPC timer;
  while (!IsStopRequested()) {
    bool empty;
    bool again = false;
    {
      CWorkerLock lock(m_mutex);
      timer.ZeroTimer();
      empty = m_clips.empty();
      int counted = 0;
      for (size_t i = 0; i < m_clips.size();) {
        CVideoClip* clip = m_clips[i];
        if (!clip) {
          m_clips.erase(m_clips.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        if (clip->isPaused()) {
          ++i;
          continue;
        }
        if (clip->isStopped()) {
          clip->SetWorker(nullptr);
          clip->Stop();
          // The next clip slides into slot i, so i stays: with A, B, C and B dropped at 1, C is
          // handled next, also at 1.
          m_clips.erase(m_clips.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        clip->UpdateSeek();
        clip->decodeNextFrame();
        clip->Update();
        ++counted;
        ++i;
      }
      if (counted > 0) UpdateStateLowPerformance();
      else ClearStateLowPerformance();
      if (!empty && timer.GetAbsoluteTime() < 0.02) {
        // The call stands before the || so that every clip decodes; the other way round, the first
        // true would skip the rest.
        for (CVideoClip* clip : m_clips) again = clip->decodeNextFrame() || again;
      }
    }
    m_passes.fetch_add(1);
    // Read before the loop, so the pass that drops the last clip still rests 10 and the next one
    // 250. A clip added during the long rest waits until it ends.
    if (empty) {
      ClearStateLowPerformance();
      Rest(250);
    } else if (!again) {
      Rest(10);
    }
  }
  t_onWorker = false;
}

}  // namespace zelvideo
