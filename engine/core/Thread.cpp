#include "core/Thread.h"

#include <system_error>

#include "platform/os/ProcessOs.h"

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
    m_thread = std::thread([routine, parameter] {
      // A new thread inherits its creator's processors: a worker started by the pinned main
      // thread gets the whole process's set back.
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
