#include "core/Mutex.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace zelcore {

struct CMutex::SState {
  std::mutex guard;
  std::condition_variable released;
  std::thread::id owner;
  unsigned count = 0;
};

CMutex::CMutex() : m_state(new (std::nothrow) SState) {}

CMutex::~CMutex() {
  if (!m_state) return;
  if (Acquire(1000)) {
    delete m_state;
  }
  // Otherwise another thread still holds the lock: its state is left alive so that the holder's
  // later Unlock touches valid memory. This only happens when a held mutex is destroyed.
  m_state = nullptr;
}

bool CMutex::Acquire(DWORD milliseconds) {
  if (!m_state) return false;
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock<std::mutex> lock(m_state->guard);
  if (m_state->count > 0 && m_state->owner == me) {
    ++m_state->count;
    return true;
  }
  auto free = [this] { return m_state->count == 0; };
  if (milliseconds == INFINITE) {
    m_state->released.wait(lock, free);
  } else if (!m_state->released.wait_for(lock, std::chrono::milliseconds(milliseconds), free)) {
    return false;
  }
  m_state->owner = me;
  m_state->count = 1;
  return true;
}

void CMutex::Lock(DWORD milliseconds) { Acquire(milliseconds); }

void CMutex::Unlock() {
  if (!m_state) return;
  std::unique_lock<std::mutex> lock(m_state->guard);
  if (m_state->count == 0 || m_state->owner != std::this_thread::get_id()) return;
  if (--m_state->count == 0) {
    m_state->owner = std::thread::id();
    lock.unlock();
    m_state->released.notify_one();
  }
}

bool CMutex::IsOwnedByCaller() const {
  if (!m_state) return false;
  std::lock_guard<std::mutex> lock(m_state->guard);
  return m_state->count > 0 && m_state->owner == std::this_thread::get_id();
}

}  // namespace zelcore
