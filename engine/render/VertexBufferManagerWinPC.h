// zelcore::CVertexBufferManagerWinPC: the vertex-buffer manager over the Direct3D 9 device:
// managed-pool device buffers for the heaps (the engine's usage classes only separate heap
// families; the device always gets usage 0), the table of named vertex declarations, the
// declaration and stream sources sent before each draw when they changed, and the contents of
// every heap carried over a device re-creation in "vbmanager.ds" in the save root.
#pragma once

#include <string>

#include "render/BaseVertexBufferManager.h"

class IDirect3DDevice9;

namespace zelcore {

class CVertexBufferWinPC;

class CVertexBufferManagerWinPC : public CBaseVertexBufferManager {
 public:
  // Builds the declarations, so the render system's device must exist.
  CVertexBufferManagerWinPC();
  ~CVertexBufferManagerWinPC() override;

  // Re-creation of the device: PreReInit saves every live sub-buffer and drops the device
  // objects; ReInit makes them on the new device and reads the bytes back. E_FAIL when a step
  // failed (logged).
  HRESULT ReInit() override;
  HRESULT PreReInit() override;
  void ClearTempInfo() override;
  HRESULT Release() override;
  int Reset() override;
  void PreDraw(SPreDrawInfo& info, bool force) override;

  // The full path of "vbmanager.ds" in the file system's save root.
  static std::wstring SaveFilePath();

 protected:
  int CreatePlatformVertexBuffer(DWORD bytes, unsigned elementSize, ED3D_USAGE usage, DWORD fvf,
                                 CBaseVertexBuffer** out) override;
  int LockPlatformVertexBuffer(unsigned offset, unsigned size, void** out, DWORD type,
                               CBaseVertexBuffer* buffer) override;
  int UnlockPlatformVertexBuffer(bool force, CBaseVertexBuffer* buffer) override;
  int SetDataPlatformVertexBuffer(unsigned offset, const void* data, DWORD length, bool unlockNow,
                                  CBaseVertexBuffer* buffer) override;
  int DeletePlatformVertexBuffer(CBaseVertexBuffer* buffer) override;
  int DeleteVertexDeclarations() override;
  // Unlocks every cached device lock of the heap at once; 1, or 0 (logged).
  virtual int UnlockDXBuffer(CVertexBufferWinPC* buffer);

  // 1 when the table was built (rows the device refuses are left out), 0 without a device.
  int BuildVertexDeclarations();
  static IDirect3DDevice9* Device();
};

}  // namespace zelcore
