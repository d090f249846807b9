// The zero-argument callbacks that windows hold and run later (the message box's "yes"): an
// interface with Invoke and Compare, and its form over a plain function. Whoever holds a
// delegate owns it and deletes it through the interface.
#pragma once

#include <new>

template <class R>
class IDelegate0 {
 public:
  virtual ~IDelegate0() = default;
  virtual R Invoke() = 0;
  // True when the other delegate is the same callback.
  virtual bool Compare(const IDelegate0<R>* other) const = 0;
};

template <class R>
class CStaticDelegate0 : public IDelegate0<R> {
 public:
  typedef R (*Function)();
  explicit CStaticDelegate0(Function function) : m_function(function) {}
  R Invoke() override { return m_function ? m_function() : R(); }
  bool Compare(const IDelegate0<R>* other) const override {
    const auto* same = dynamic_cast<const CStaticDelegate0<R>*>(other);
    return same && same->m_function == m_function;
  }

 private:
  Function m_function;
};

// A new delegate over the function (owned by the caller); null when it cannot be allocated.
inline IDelegate0<void>* NewStaticDelegate(void (*function)()) {
  return new (std::nothrow) CStaticDelegate0<void>(function);
}
