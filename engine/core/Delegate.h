// zel::CDelegate: the abstract subscriber of a zel::CEvent over the same sender and argument
// types. Implementations and their lifetime belong to the subscribers; an event never copies
// or deletes a delegate, so a subscriber removes it from the event before deleting it.
#pragma once

namespace zel {

template <typename TSender, typename TArg>
class CDelegate {
 public:
  virtual void operator()(TSender sender, TArg arg) = 0;
  virtual ~CDelegate() = default;
};

}  // namespace zel
