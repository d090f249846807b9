// CLoadProgress: the game's loading screen, a picture of models described by
// "Data/Interface/LoadProgress.xml" (element Models with the model file in ZELM, one Model
// child a model: Name, Alpha for the progress bar, Render2D, XMove, ZMove) over the
// platform's frame. The bar models are cut to the share of the load still to come; models
// away from the centre move outward by the view offsets when the visible area is larger than
// the minimum window. Finish also sets the device performance level from the load time.
#pragma once

#include "interface/LoadProgressWinPC.h"

class CLoadProgress : public CLoadProgressWinPC {
 public:
  explicit CLoadProgress(CLoadProgressHost& host) : CLoadProgressWinPC(host) {}

  // False when the description cannot be read; models that do not load are kept unloaded.
  bool LoadObjects() override;
  void OnNotice() override { m_noticePending = 0; }
  void UpdateBar() override;
  void RenderObjects() override;
  void Finish() override;
  bool Reposition() override;

  // The level Finish sets for a total load time in seconds: 1 above 12, 2 above 11, 3 above
  // 10.5, else 4.
  static int32_t PerformanceLevelForLoadTime(float seconds);
};
