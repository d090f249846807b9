// zelvideo::CVideoWorkerThread: decodes the playing clips off the main thread on capable
// devices. It starts with the first AddClip that finds the device's level (slot 3) at 2 or
// more while the low-performance state is off, and runs until it is released. Each pass,
// under the worker's mutex, decodes one picture per playing clip (a second one when the pass
// took under 0.02 s) and drops stopped clips; then it sleeps 10 ms (not at all when a second
// decode succeeded), or 250 ms when it holds no clip. Sleeps are on the real clock.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "core/Mutex.h"
#include "core/Thread.h"

namespace zelvideo {

class CVideoClip;

// True on the worker's own thread.
bool IsVideoWorkerThread();

class CVideoWorkerThread : public zelcore::CThread {
 public:
  CVideoWorkerThread();
  ~CVideoWorkerThread() override;

  void ExecuteThread() override;
  void ReleaseThread() override;
  // Starts the thread when the device allows; the clip joins the list only while it runs.
  virtual void AddClip(CVideoClip* clip);
  virtual void RemoveClip(CVideoClip* clip);
  // The clips' clocks, from the main thread, while the thread runs.
  virtual void UpdateClipTimers(float dt);
  virtual bool IsRunning();

  int GetClipCount();
  // Passes made since the thread started, and the thread's id.
  long GetPassCount() const { return m_passes.load(); }
  std::thread::id GetThreadId() const { return m_threadId.load(); }

 private:
  // Sleeps up to `milliseconds`, waking early when asked to stop.
  void Rest(int milliseconds);

  std::vector<CVideoClip*> m_clips;
  zelcore::CMutex m_mutex;
  std::atomic<bool> m_running{false};
  std::atomic<long> m_passes{0};
  std::atomic<std::thread::id> m_threadId{};
};

}  // namespace zelvideo
