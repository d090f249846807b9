// The clone factory.
#include "scene/ZELFactory.h"

#include <new>

#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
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

CGUIBackground* ZELFactory::Clone(const CGUIBackground* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUIBackground(*source);
}

CGUIButton* ZELFactory::Clone(const CGUIButton* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUIButton(*source);
}

CGUICheckBox* ZELFactory::Clone(const CGUICheckBox* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUICheckBox(*source);
}

CGUILabel* ZELFactory::Clone(const CGUILabel* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUILabel(*source);
}

}  // namespace zelgame
