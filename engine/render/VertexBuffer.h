// zelcore::CVertexBuffer: a caller's handle on a vertex sub-buffer owned by the vertex-buffer
// manager. Copies share the sub-buffer (reference counted by the manager); Clone makes an own
// copy. Main thread only.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"
#include "render/RenderTypes.h"

namespace zelcore {

class CBaseVertexBufferManager;

class CVertexBuffer {
 public:
  CVertexBuffer();
  CVertexBuffer(const CVertexBuffer& source);
  CVertexBuffer& operator=(const CVertexBuffer& source);
  virtual ~CVertexBuffer();

  // Releases this handle's reference, then takes an own copy of the source's contents (a
  // handle cloned from itself keeps what it holds).
  HRESULT Clone(CVertexBuffer& source);
  HRESULT Release(int force);
  // 1 and *out pointing at the bytes, or 0 (logged) for an unbound handle or a failed lock. The
  // device lock stays open until the frame boundary or the next draw of the heap; Unlock only
  // balances the count.
  int Lock(unsigned offset, unsigned size, void** out, DWORD type);
  int Lock(void** out, DWORD flags);
  int SetData(DWORD offset, void* data, DWORD length);
  int Unlock();

  bool Empty() const { return HeapID == -1 || SubBufferID == -1; }
  uint32_t GetLength() const { return Length; }
  uint32_t GetSizeElement() const { return ElementSize; }
  uint32_t GetNumElements() const { return Empty() || !ElementSize ? 0 : Length / ElementSize; }
  DWORD GetFVF() const { return FVF; }

  // Written by the manager.
  int32_t HeapID;
  int32_t SubBufferID;
  DWORD FVF;
  ED3D_USAGE Usage;
  uint32_t Length;
  uint32_t ElementSize;
  uint32_t Offset;
  CBaseVertexBufferManager* Manager;

 protected:
  friend class CBaseVertexBufferManager;
  void Zero();
};

}  // namespace zelcore
