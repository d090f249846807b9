// zelcore::CBaseMeshManager: the mesh manager as the render system drives it: freeing unused
// records and closing model files. This form holds no meshes yet.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelcore {

class CBaseMeshManager {
 public:
  CBaseMeshManager() = default;
  virtual ~CBaseMeshManager() = default;

  CBaseMeshManager(const CBaseMeshManager&) = delete;
  CBaseMeshManager& operator=(const CBaseMeshManager&) = delete;

  virtual HRESULT FreeNullMemory() { return 0; }
  virtual void CloseOpenFiles() {}
};

}  // namespace zelcore
