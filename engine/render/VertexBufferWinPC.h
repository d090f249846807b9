// zelcore::CVertexBufferWinPC: a vertex heap backed by one managed-pool Direct3D 9 buffer.
// Device locks are kept open (one cached pointer per lock type) until the manager unlocks them
// all at once, so a heap is locked at most once per lock type between real unlocks.
#pragma once

#include "platform/d3d9/D3D9.h"
#include "render/BaseVertexBuffer.h"

namespace zelcore {

class CVertexBufferWinPC : public CBaseVertexBuffer {
 public:
  CVertexBufferWinPC(uint32_t elementSize, uint32_t length) : CBaseVertexBuffer(elementSize, length) {}
  // A buffer still held here is released (the manager normally releases it first).
  ~CVertexBufferWinPC() override {
    if (Buffer) Buffer->Release();
  }
  bool IsLock() const override { return LockedOther || Locked1 || Locked2 || LockCount > 0; }

  IDirect3DVertexBuffer9* Buffer = nullptr;  // one reference
  void* LockedOther = nullptr;  // lock types other than 1 and 2
  void* Locked1 = nullptr;
  void* Locked2 = nullptr;
};

}  // namespace zelcore
