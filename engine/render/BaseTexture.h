// zelcore::CBaseTexture: the platform texture object that a texture record holds. The platform
// class behind it owns the device texture; the manager's device side creates and deletes it.
#pragma once

#include "render/RenderTypes.h"

namespace zelcore {

class CBaseTexture {
 public:
  CBaseTexture() = default;
  CBaseTexture(const CBaseTexture&) = delete;
  CBaseTexture& operator=(const CBaseTexture&) = delete;

  // How many device stages the texture takes (0 when it holds no device texture).
  virtual int GetCountSubTextures() = 0;
  virtual ~CBaseTexture();

  int m_lockCount = 0;
  ED3D_USAGE m_usage = D3D_USAGE_DEFAULT;
};

}  // namespace zelcore
