#include "core/Thread.h"

#include <system_error>

#include "platform/os/ProcessOs.h"
#include "platform/os/UnpinnedScope.h"

namespace zelcore {

CThread::CThread() = default;

CThread::~CThread() {
  if (m_hasHandle && m_running == 1) {
    m_stop.store(true, std::memory_order_release);
    m_running = 0;
  }
  Join();
  m_hasHandle = false;
}

void CThread::Join() {
  if (!m_thread.joinable()) return;
  if (m_thread.get_id() == std::this_thread::get_id()) {
    // A thread cannot wait for itself; let it finish on its own.
    m_thread.detach();
    return;
  }
  m_thread.join();
}

bool CThread::StartThread(ThreadRoutine routine, void* parameter) {
  ReleaseThread();
  Join();
  m_running = 1;
  m_stop.store(false, std::memory_order_release);
  try {
    // A new thread inherits its creator's processors. Started by the pinned main thread, it is
    // made while that thread holds the whole set, so that it never runs a moment on the one
    // processor; the call inside covers threads started by other threads.
    zelos::CUnpinnedScope unpinned;
    m_thread = std::thread([routine, parameter] {
      zelos::ApplySavedAffinityToThisThread();
      if (routine) routine(parameter);
    });
  } catch (const std::system_error&) {
    m_hasHandle = false;
    return false;
  }
  m_hasHandle = true;
  return true;
}

bool CThread::StartThread() { return StartThread(&CThread::OwnRoutine, this); }

DWORD CThread::OwnRoutine(void* parameter) {
  if (!parameter) return 0;
  static_cast<CThread*>(parameter)->ExecuteThread();
  return 0;
}

void CThread::ExecuteThread() {}

void CThread::ReleaseThread() {
  if (!m_hasHandle || m_running != 1) return;
  m_stop.store(true, std::memory_order_release);
  Join();
  m_running = 0;
}

}  // namespace zelcore
