/*
 * Frees and deep-copies the objects that make up a row's look. The scene and button headers are
 * needed here because delete must see the full types, which the class header only
 * forward-declares.
 */
#include "widgets/TVNodeStyle.h"

#include "gui/GUIButton.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scene/ZELFactory.h"

namespace zelgame {

TVNodeStyle::~TVNodeStyle() {
  delete defModel;
  delete actModel;
  delete selModel;
  delete disModel;
  delete downModel;
  delete hitModel;
  delete expandBtn;
  delete collapseBtn;
}

TVNodeStyle* TVNodeStyle::Clone() const {
  ZELFactory* factory = ZELFactory::GetInst();
  TVNodeStyle* copy = new TVNodeStyle(level, isParentStyle);
  // Each slot is optional: one that is null here stays null in the copy, so users of a style test
  // the pointer first.
  if (defModel) copy->defModel = factory->Clone(defModel);
  if (actModel) copy->actModel = factory->Clone(actModel);
  if (selModel) copy->selModel = factory->Clone(selModel);
  if (disModel) copy->disModel = factory->Clone(disModel);
  if (downModel) copy->downModel = factory->Clone(downModel);
  if (hitModel) copy->hitModel = factory->Clone(hitModel);
  if (expandBtn) copy->expandBtn = factory->Clone(expandBtn);
  if (collapseBtn) copy->collapseBtn = factory->Clone(collapseBtn);
  return copy;
}

}  // namespace zelgame
