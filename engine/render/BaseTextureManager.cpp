// The texture manager's draw preparation while it holds no textures.
#include "render/BaseTextureManager.h"

#include "render/PreDrawInfo.h"

namespace zelcore {

uint32_t CBaseTextureManager::s_useTextureMemory = 0;

void CBaseTextureManager::PreDraw(SPreDrawInfo& info, bool force) {
  (void)force;
  for (int i = 0; i < SPreDrawInfo::kSlots; ++i) info.PrevStageSpans[i] = info.StageSpans[i];
  info.PrevHighestSlot = info.HighestSlot;
}

}  // namespace zelcore
