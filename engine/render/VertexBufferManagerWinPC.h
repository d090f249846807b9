// zelcore::CVertexBufferManagerWinPC: the vertex-buffer manager over the Direct3D 9 device:
// managed-pool device buffers, the table of named vertex declarations, and the declaration and
// stream sources sent before each draw when they changed.
#pragma once

#include <vector>

#include "render/BaseVertexBufferManager.h"

class IDirect3DDevice9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

namespace zelcore {

class CVertexBufferManagerWinPC : public CBaseVertexBufferManager {
 public:
  CVertexBufferManagerWinPC();
  ~CVertexBufferManagerWinPC() override;

  HRESULT ReInit() override;
  HRESULT PreReInit() override;
  void ClearTempInfo() override;
  HRESULT Release() override;
  int Reset() override;
  void PreDraw(SPreDrawInfo& info, bool force) override;

 protected:
  bool CreatePlatformHeap(int heap) override;
  bool LockPlatformHeap(int heap, unsigned offset, unsigned size, void** out) override;
  bool UnlockPlatformHeap(int heap) override;
  void DeletePlatformHeap(int heap) override;

  // 1 when the table was built (rows the device refuses are left out), 0 without a device.
  int BuildVertexDeclarations();
  int DeleteVertexDeclarations();
  static IDirect3DDevice9* Device();

  std::vector<IDirect3DVertexBuffer9*> m_buffers;  // by heap ID; one reference each
  std::vector<IDirect3DVertexDeclaration9*> m_declarations;  // by declaration ID
};

}  // namespace zelcore
