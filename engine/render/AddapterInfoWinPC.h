// zelcore::CAddapterInfoWinPC: fills the adapter's resolution list through the Direct3D 9
// object of the render system (X8R8G8B8 modes of adapter 0), turned to the desktop's
// orientation, grouped by resolution with ascending refresh rates.
#pragma once

#include "render/BaseAddapterInfo.h"

class IDirect3D9;

namespace zelcore {

class CAddapterInfoWinPC : public CBaseAddapterInfo {
 public:
  CAddapterInfoWinPC() = default;
  ~CAddapterInfoWinPC() override = default;

  void FindMode() override;
  using CBaseAddapterInfo::FindMode;
  void Reset() override;

 protected:
  // The Direct3D object to ask: the render system's; null leaves the list as it is.
  virtual IDirect3D9* GetD3D();
  // Inserts a resolution in order; one already in the list is not added again.
  void InsertResolution(const SBackBufferFormatInfo& resolution);
};

}  // namespace zelcore
