// zelcore::SPreDrawInfo: the per-draw record the render system hands to every manager's
// PreDraw. The texture manager fills the stage spans; the transform sender and the render
// settings read them to place slot matrices and stage states on the right device stages.
#pragma once

#include <cstdint>

namespace zelcore {

struct SPreDrawInfo {
  static constexpr int kSlots = 8;

  // Sub-textures of the texture bound in each slot; 2 or more: the slot spans that many stages.
  int32_t StageSpans[kSlots] = {};
  int32_t PrevStageSpans[kSlots] = {};
  int32_t MipMaps[kSlots] = {};
  int32_t HighestSlot = -1;
  int32_t PrevHighestSlot = -1;

  void Clear() { *this = SPreDrawInfo(); }
  // The device stage of slot `slot`: the sum of the spans (a span below 2 counting 1) before it.
  int32_t DeviceStage(int slot) const {
    int32_t stage = 0;
    for (int i = 0; i < slot && i < kSlots; ++i) stage += StageSpans[i] >= 2 ? StageSpans[i] : 1;
    return stage;
  }
};

}  // namespace zelcore
