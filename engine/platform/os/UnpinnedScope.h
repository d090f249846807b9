// While a CUnpinnedScope lives on the pinned main thread, that thread runs on every processor
// of the saved process mask; at its end the thread is pinned to the first processor again.
//
// Libraries that start worker threads or size their pools when their device is made (the GL
// renderer, the sound library) read the creating thread's mask, and their threads inherit it:
// made inside the scope, they see the whole machine and keep it, while the main thread itself
// stays on the first processor outside the scopes, as a pinned thread does where a thread's
// affinity binds that thread alone. Scopes nest (the outermost one pins again); on any other
// thread, or before a thread was pinned, a scope does nothing.
#pragma once

namespace zelos {

class CUnpinnedScope {
 public:
  CUnpinnedScope();
  ~CUnpinnedScope();
  CUnpinnedScope(const CUnpinnedScope&) = delete;
  CUnpinnedScope& operator=(const CUnpinnedScope&) = delete;

  // True while this scope holds the pinned thread unpinned (false on other threads).
  bool Active() const { return m_active; }

 private:
  bool m_active = false;
};

}  // namespace zelos
