// zel::CEventDll: the form of zel::CEvent that the engine library exports. It adds nothing; the
// library instantiates the two forms the scene and GUI objects raise (sender and point, sender
// and mouse cursor), so users of the library link against those instead of making their own.
#pragma once

#include "core/Event.h"
#include "core/Vec3.h"

namespace zelgame {
class CBaseObject;
class CMouseCursor;
}  // namespace zelgame

namespace zel {

template <typename TSender, typename TArg>
class CEventDll : public CEvent<TSender, TArg> {
 public:
  CEventDll() = default;
  CEventDll(const CEventDll&) = default;
  CEventDll& operator=(const CEventDll&) = default;
  ~CEventDll() override = default;
};

extern template class CEvent<const zelgame::CBaseObject*, const zelmath::Vec3<float>&>;
extern template class CEvent<const zelgame::CBaseObject*, const zelgame::CMouseCursor*>;
extern template class CEventDll<const zelgame::CBaseObject*, const zelmath::Vec3<float>&>;
extern template class CEventDll<const zelgame::CBaseObject*, const zelgame::CMouseCursor*>;

}  // namespace zel
