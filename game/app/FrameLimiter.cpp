/*
 * Paces the caller with a thread that sleeps one interval and then sets a flag under the event's
 * lock. Wait compares the time since the last frame with the interval plus a correction, and
 * either blocks for that flag or clears it. The interval is also the thread's stop signal: zero
 * ends its loop.
 */
#include "app/FrameLimiter.h"

#include "platform/os/Counter.h"
#include "platform/os/ProcessOs.h"

CFrameLimiter::CFrameLimiter() { m_frameTimer.ZeroTimer(); }

CFrameLimiter::~CFrameLimiter() { Stop(); }

void CFrameLimiter::SetFPS(uint32_t fps) {
  m_frameTimer.ZeroTimer();
  // Whole milliseconds: 60 gives 16. A rate above 1000 gives 0 and therefore stops the limiter.
  m_interval.store(fps ? 1000u / fps : 0u);
  if (m_interval.load() == 0) {
    if (m_thread) {
      // The join may last one full sleep. The event must outlive it, because the thread may still
      // be signalling.
      m_thread->join();
      m_thread.reset();
    }
    m_event.reset();
    return;
  }
  if (!m_event) m_event.reset(new SEvent());
  if (!m_thread) {
    // Time-critical priority needs privileges this platform does not give a game; the sleeps
    // of the pacing thread are exact enough without it.
    try {
      m_thread.reset(new std::thread(&CFrameLimiter::ThreadProc, this));
    } catch (...) {
      // Without a thread WaitEvent returns at once, so the game runs unpaced instead of hanging.
      m_thread.reset();
    }
  }
}

void CFrameLimiter::ThreadProc() {
  zelos::ApplySavedAffinityToThisThread();
  for (uint32_t interval = m_interval.load(); interval != 0; interval = m_interval.load()) {
    zelos::Sleep(interval);
    if (m_interval.load() == 0) break;
    SetEvent();
  }
}

void CFrameLimiter::SetEvent() {
  {
    std::lock_guard<std::mutex> lock(m_event->lock);
    m_event->signalled = true;
  }
  m_signals.fetch_add(1);
  m_event->changed.notify_one();
}

void CFrameLimiter::ResetEvent() {
  if (!m_event) return;
  std::lock_guard<std::mutex> lock(m_event->lock);
  m_event->signalled = false;
}

void CFrameLimiter::WaitEvent() {
  if (!m_event || !m_thread) return;
  std::unique_lock<std::mutex> lock(m_event->lock);
  m_event->changed.wait(lock, [this] { return m_event->signalled; });
  m_event->signalled = false;
}

bool CFrameLimiter::IsSignalled() const {
  if (!m_event) return false;
  std::lock_guard<std::mutex> lock(m_event->lock);
  return m_event->signalled;
}

void CFrameLimiter::Wait(int32_t frames, float seconds) {
  const int32_t threshold = static_cast<int32_t>(m_interval.load()) + m_correction;
  // 30 frames in 0.6 seconds average 20 ms, which is over a threshold of 16, so there is no wait.
  const int32_t average = frames > 0 ? static_cast<int32_t>(seconds * 1000.0f / frames) : 0;
  if (average > threshold) {
    // The second already runs late: a signal left from earlier must not hold a later wait.
    ResetEvent();
    return;
  }
  const int32_t sinceLast = static_cast<int32_t>(m_frameTimer.GetElapsedTime() * 1000.0);
  if (sinceLast < threshold) WaitEvent();
  else ResetEvent();
}

void CFrameLimiter::UpdateCorrection(int32_t frames) {
  const uint32_t interval = m_interval.load();
  // An interval of 16 expects 62 frames. Counting 70 raises the threshold by 1 ms, so more frames
  // wait; counting 56 lowers it.
  const int32_t expected = interval ? static_cast<int32_t>(1000.0 / interval) : 0;
  const int32_t difference = frames - expected;
  if (difference >= 6) {
    m_correction += 1;
    if (m_correction > 100) m_correction = 100;
  } else if (difference <= -6) {
    m_correction -= 1;
  }
}

CFrameLimiter& TheFrameLimiter() {
  static CFrameLimiter limiter;
  return limiter;
}
