// The clone factory.
#include "scene/ZELFactory.h"

#include <new>

#include "scene/StaticObject3D.h"
#include "scene/TriggerMouse3D.h"

namespace zelgame {

ZELFactory ZELFactory::_instance;

ZELFactory* ZELFactory::GetInst() { return &_instance; }

CTriggerMouse3D* ZELFactory::Clone(const CTriggerMouse3D* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CTriggerMouse3D(*source);
}

CStaticObject3D* ZELFactory::Clone(const CStaticObject3D* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CStaticObject3D(*source);
}

}  // namespace zelgame
