// zelcore::CThread: a thread object that runs a plain function or its own ExecuteThread.
// A running thread is never killed: ReleaseThread asks it to stop (IsStopRequested turns true)
// and waits for it to return. Work loops in ExecuteThread, and functions started with the
// object's pointer, check IsStopRequested.
#pragma once

#include <atomic>
#include <thread>

#include "platform/os/WinTypes.h"

namespace zelcore {

typedef DWORD (*ThreadRoutine)(void* parameter);

class CThread {
 public:
  CThread();
  virtual ~CThread();

  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Releases any previous thread, then starts `routine(parameter)`. False when no thread could
  // be created (the running flag is 1 all the same).
  virtual bool StartThread(ThreadRoutine routine, void* parameter);
  // Starts a thread that runs this object's ExecuteThread.
  virtual bool StartThread();
  // The work of a derived class; the base does nothing.
  virtual void ExecuteThread();
  // Asks a running thread to stop and waits until it has returned.
  virtual void ReleaseThread();

  bool IsStopRequested() const { return m_stop.load(std::memory_order_acquire); }
  bool IsRunningFlag() const { return m_running != 0; }
  bool HasHandle() const { return m_hasHandle; }

 private:
  static DWORD OwnRoutine(void* parameter);
  void Join();

  std::thread m_thread;
  bool m_hasHandle = false;
  int32_t m_running = 0;
  std::atomic<bool> m_stop{false};
};

}  // namespace zelcore
