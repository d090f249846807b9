// zelcore::CBaseTextureManager: the texture manager as the render system drives it: per-frame
// clean-up, the draw preparation that fills the stage spans of the draw record, and the
// device-loss steps. This form holds no textures yet: loading and binding come with the texture
// handles, so every draw sees no texture slot in use.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"

namespace zelcore {

struct SPreDrawInfo;

class CBaseTextureManager {
 public:
  CBaseTextureManager() = default;
  virtual ~CBaseTextureManager() = default;

  CBaseTextureManager(const CBaseTextureManager&) = delete;
  CBaseTextureManager& operator=(const CBaseTextureManager&) = delete;

  // Copies this draw's spans into the previous-draw fields; with no bindings the current ones
  // stay empty.
  virtual void PreDraw(SPreDrawInfo& info, bool force);
  virtual void ClearTempInfo(bool all) { (void)all; m_bindsThisFrame = 0; }
  virtual void Update(float frameTime) { (void)frameTime; }
  virtual int PreReset() { return 1; }
  virtual int Reset() { return 1; }
  virtual HRESULT PreReInit() { return 0; }
  virtual HRESULT ReInit() { return 0; }
  virtual HRESULT FreeNullMemory() { return 0; }
  virtual void CloseOpenFiles() {}
  virtual void ReLoadTexturesLanguage() {}
  virtual void AddLogInfoTexturesFrame() {}
  virtual int GetCountBindTexturesForFrame() { return m_bindsThisFrame; }

  // Bytes held by device textures, engine-wide.
  static uint32_t GetUseTextureMemory() { return s_useTextureMemory; }

 protected:
  int m_bindsThisFrame = 0;
  static uint32_t s_useTextureMemory;
};

}  // namespace zelcore
