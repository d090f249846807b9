/*
 * Puts a parameter set back to a state from which it can be filled again; the class type ends up
 * empty, not at its initial TBaseEmiter, so a reused set needs it assigned anew.
 */
#include "particles/catalogue/BaseParamInitEmiter.h"

namespace zelgame {

void CBaseParamInitEmiter::Reset() {
  renderSettings.clear();
  modelFile.clear();
  modelName.clear();
  startPosFile.clear();
  startPosName.clear();
  addPosFile.clear();
  addPosName.clear();
  regionFile.clear();
  regionName.clear();
  classType.clear();
  stateName.clear();
  renderSettingsId = -1;
  position = Vec3(0, 0, 0);
  direction = Vec3(0, 0, 1);
  up = Vec3(0, 1, 0);
  maxCount = 0;
  colour = 0xFFFFFFFF;
  frameCount = 0;
  infinite = 0;
  keep = 0;
  drawCount = 1;
  fZ = 0;
  startPositions.clear();
  addPositions.clear();
}

}  // namespace zelgame
