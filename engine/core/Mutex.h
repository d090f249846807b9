// zelcore::CMutex: the engine's lock with a time-out.
// It keeps the semantics the engine was written against: the owning thread may lock it again
// (and unlocks it as often), an unlock by a thread that does not own it does nothing, and
// destroying a mutex that another thread still holds gives up after about one second.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelcore {

class CMutex {
 public:
  CMutex();
  virtual ~CMutex();

  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;

  // Waits at most `milliseconds` (INFINITE: no limit); whether it got the lock is not reported.
  virtual void Lock(DWORD milliseconds);
  virtual void Unlock();

  // True when the calling thread owns the mutex (used by tests and assertions).
  bool IsOwnedByCaller() const;

 private:
  struct SState;
  bool Acquire(DWORD milliseconds);

  SState* m_state;  // null when creation failed: Lock and Unlock then do nothing
};

}  // namespace zelcore
