// CFrameLimiter: keeps the main loop near a target frame rate without busy waiting. A pacing
// thread signals an auto-reset event every 1000/fps milliseconds; the main loop waits for that
// signal when its frame came early, and once a second the waiting threshold is corrected by one
// millisecond towards the target. One signal releases one wait; a signal nobody consumed stays
// until the next wait or reset. The program has one limiter (TheFrameLimiter); tests make their
// own. Main thread: SetFPS, Stop, Wait, UpdateCorrection; the pacing thread only sleeps and
// signals.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Timer.h"

class CFrameLimiter {
 public:
  CFrameLimiter();
  ~CFrameLimiter();

  CFrameLimiter(const CFrameLimiter&) = delete;
  CFrameLimiter& operator=(const CFrameLimiter&) = delete;

  // Restarts the frame timer; interval := 1000 / fps (0 stops: waits for the thread, then
  // closes the event). A non-zero rate creates what is missing, event first, then the thread.
  // The correction is kept.
  void SetFPS(uint32_t fps);
  void Stop() { SetFPS(0); }
  // Holds the caller until the next signal when the frame came before the threshold; see the
  // source for the rule. Blocks only while both the event and the thread exist.
  void Wait(int32_t frames, float seconds);
  // Moves the correction by one millisecond when the last second's frames are 6 or more away
  // from the expected count.
  void UpdateCorrection(int32_t frames);

  uint32_t GetInterval() const { return m_interval.load(); }
  int32_t GetCorrection() const { return m_correction; }
  void SetCorrection(int32_t correction) { m_correction = correction; }
  bool HasEvent() const { return m_event != nullptr; }
  bool HasThread() const { return m_thread != nullptr; }
  // Signals sent by the pacing thread since construction (for tests).
  uint64_t GetSignalCount() const { return m_signals.load(); }
  // Whether a signal waits to be consumed (for tests).
  bool IsSignalled() const;

 private:
  struct SEvent {
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;
  };
  void ThreadProc();
  void SetEvent();
  void ResetEvent();
  void WaitEvent();

  std::atomic<uint32_t> m_interval{0};
  int32_t m_correction = 0;
  std::unique_ptr<SEvent> m_event;
  std::unique_ptr<std::thread> m_thread;
  zelcore::CTimerWinPC m_frameTimer;
  std::atomic<uint64_t> m_signals{0};
};

// The program's one limiter.
CFrameLimiter& TheFrameLimiter();
