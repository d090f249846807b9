/*
 * Holds the single explicit instantiation of both event forms; the header's extern declarations
 * keep including files from generating their own.
 */
#include "core/EventDll.h"

namespace zel {

template class CEvent<const zelgame::CBaseObject*, const zelmath::Vec3<float>&>;
template class CEvent<const zelgame::CBaseObject*, const zelgame::CMouseCursor*>;
template class CEventDll<const zelgame::CBaseObject*, const zelmath::Vec3<float>&>;
template class CEventDll<const zelgame::CBaseObject*, const zelgame::CMouseCursor*>;

}  // namespace zel
