/*
 * Frees a star mark's effect and two models, and switches the mark to reached, testing each
 * pointer before use.
 */
#include "windows/StarMark.h"

#include "scene/StaticObject3D.h"
#include "table/TableObjects.h"

namespace Interface {

SStarMark::~SStarMark() {
  delete effect;
  delete emptyStar;
  delete earnedStar;
}

void SStarMark::SetReached() {
  reached = true;
  if (earnedStar) earnedStar->SetVisible(1);
  if (effect) effect->Start(1, 0.0f);
}

}  // namespace Interface
