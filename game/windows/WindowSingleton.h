// The singleton accessors every game window has: GetInstance makes the window on the first call
// (null when it cannot be allocated), Instance answers it or null, DestroyInstance deletes it and
// clears the pointer. A window derives from CWindowSingleton<itself> and befriends it.
#pragma once

#include <new>

namespace Interface {

template <class T>
class CWindowSingleton {
 public:
  static T* GetInstance() {
    if (!s_instance) s_instance = new (std::nothrow) T();
    return s_instance;
  }
  static T* Instance() { return s_instance; }
  static void DestroyInstance() {
    delete s_instance;
    s_instance = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
};

}  // namespace Interface
