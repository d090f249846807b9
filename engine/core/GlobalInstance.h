// The engine's singletons created on first use: one pointer a singleton, owned by the file
// that defines its accessors. Main thread only; no lock.
#pragma once

#include <new>

namespace zelcore {

// The object in `slot`, made with T's default constructor on the first call; null when
// allocation fails (the next call tries again).
template <typename T>
T* GetOrCreateGlobal(T*& slot) {
  if (!slot) slot = new (std::nothrow) T();
  return slot;
}

// Deletes the object (through its virtual destructor, where it has one) and clears the slot.
template <typename T>
void DestroyGlobal(T*& slot) {
  delete slot;
  slot = nullptr;
}

}  // namespace zelcore
