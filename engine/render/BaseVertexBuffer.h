// zelcore::CBaseVertexBuffer: the platform side of one vertex heap as the manager sees it: its
// stride, its length and how often it is locked or was written since the last real unlock.
// Platform classes add the device buffer.
#pragma once

#include <cstdint>

namespace zelcore {

class CBaseVertexBuffer {
 public:
  CBaseVertexBuffer(uint32_t elementSize, uint32_t length) : ElementSize(elementSize), Length(length) {}
  virtual bool IsLock() const { return LockCount > 0; }
  virtual bool IsUpdate() const { return Written != 0; }
  virtual ~CBaseVertexBuffer() = default;

  CBaseVertexBuffer(const CBaseVertexBuffer&) = delete;
  CBaseVertexBuffer& operator=(const CBaseVertexBuffer&) = delete;

  uint32_t ElementSize = 0;
  uint32_t Length = 0;  // bytes
  int32_t LockCount = 0;  // "iRefLock"
  int32_t Written = 0;
};

}  // namespace zelcore
