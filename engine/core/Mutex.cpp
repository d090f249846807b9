#include "core/Mutex.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zelcore {

struct CMutex::SState {
  std::mutex guard;
  std::condition_variable released;
  std::thread::id owner;
  unsigned count = 0;
};

namespace {

// The states of mutexes destroyed while another thread held them: threads may still wait on
// them, so they stay alive, listed here, until the process ends.
void KeepAbandoned(void* state) {
  static std::mutex lock;
  static std::vector<void*>* kept = new std::vector<void*>();
  std::lock_guard<std::mutex> hold(lock);
  kept->push_back(state);
}

}  // namespace

CMutex::CMutex() : m_state(new (std::nothrow) SState) {}

CMutex::~CMutex() {
  if (!m_state) return;
  if (Acquire(1000)) {
    delete m_state;
  } else {
    // Another thread still holds the lock, and others may wait for it: the state stays alive.
    // This only happens when a held mutex is destroyed.
    KeepAbandoned(m_state);
  }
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
