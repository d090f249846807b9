// zel::CEvent: a multicast event over a sender type and one argument type (the full parameter
// types, e.g. a pointer and a const reference). Raising it calls every subscribed delegate,
// then every subscribed plain function, each in subscription order; a pointer is subscribed at
// most once. Delegates are not owned.
//
// A subscriber may remove itself or others while the event is being raised: a removed
// subscriber is not called afterwards. What is added while raising is called from the next
// raise on. No lock: main thread only.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "core/Delegate.h"

namespace zel {

template <typename TSender, typename TArg>
class CEvent {
 public:
  typedef CDelegate<TSender, TArg> Delegate;
  typedef void (*Function)(TSender sender, TArg arg);

  CEvent() = default;
  CEvent(const CEvent& o) = default;
  // Replaces both lists by the other event's; duplicates collapse.
  CEvent& operator=(const CEvent& o) {
    if (this == &o) return *this;
    ClearAll();
    for (Delegate* d : o.m_delegates) *this += d;
    for (Function f : o.m_functions) *this += f;
    return *this;
  }
  virtual ~CEvent() = default;

  // Every delegate receives one copy of the argument taken before the first call; the
  // functions receive the caller's argument.
  void operator()(TSender sender, TArg arg) {
    if (!m_delegates.empty()) {
      typename std::decay<TArg>::type copy(arg);
      const std::vector<Delegate*> delegates(m_delegates);
      for (Delegate* d : delegates) {
        if (Contains(m_delegates, d)) (*d)(sender, copy);
      }
    }
    if (!m_functions.empty()) {
      const std::vector<Function> functions(m_functions);
      for (Function f : functions) {
        if (Contains(m_functions, f)) f(sender, arg);
      }
    }
  }

  // Appends unless already subscribed; null is ignored.
  CEvent& operator+=(Delegate* d) {
    if (d && !Contains(m_delegates, d)) m_delegates.push_back(d);
    return *this;
  }
  CEvent& operator+=(Function f) {
    if (f && !Contains(m_functions, f)) m_functions.push_back(f);
    return *this;
  }
  // Removes when subscribed; the others keep their order.
  CEvent& operator-=(Delegate* d) {
    Remove(m_delegates, d);
    return *this;
  }
  CEvent& operator-=(Function f) {
    Remove(m_functions, f);
    return *this;
  }

  void ClearDelegates() { m_delegates.clear(); }
  void ClearFunctions() { m_functions.clear(); }
  void ClearAll() {
    ClearDelegates();
    ClearFunctions();
  }

  const std::vector<Delegate*>& GetDelegates() const { return m_delegates; }
  const std::vector<Function>& GetFunctions() const { return m_functions; }

 private:
  template <typename T>
  static bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }
  template <typename T>
  static void Remove(std::vector<T>& list, T value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
  }

  std::vector<Delegate*> m_delegates;
  std::vector<Function> m_functions;
};

}  // namespace zel
