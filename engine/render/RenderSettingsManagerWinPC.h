// zelcore::CRenderSettingsManagerWinPC: the render-settings manager over the Direct3D 9
// device: reads the settings file and sends the bound set's states through a state cache
// before each draw. This first form keeps no sets of its own yet: loading reports that it is
// not available, and PreDraw sends nothing.
#pragma once

#include "render/BaseRenderSettingsManager.h"

namespace zelcore {

class CRenderSettingsManagerWinPC : public CBaseRenderSettingsManager {
 public:
  CRenderSettingsManagerWinPC();
  ~CRenderSettingsManagerWinPC() override;

  HRESULT ReInit() override;
  HRESULT LoadSettingsFromXml(const wchar_t* file, bool clear) override;
  void SetZWriteEnable(int enable) override;
  int Reset() override;
  HRESULT Release() override;
  void PreDraw(SPreDrawInfo& info, bool force) override;
  void ClearTempInfo() override;

 protected:
  void DeletePlatformRenderSettings(CBaseRenderSettings** slot) override;
  // 1 when the display mode is larger than the 2D design size both ways.
  void ComputeUpscaled();

  int m_upscaled = 0;
};

}  // namespace zelcore
