// zelcore::SMeshPointInfo: the record of a point list: its points, where they lie in the
// model file (so they can be read again), and the vertex buffer a triangle list is drawn from
// once prepared (owned, made on demand by the mesh manager).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec3.h"
#include "mesh/BaseMeshInfo.h"

namespace zelcore {

class CVertexBuffer;

struct SMeshPointInfo : SBaseMeshInfo {
  void ClearData() override;
  // CountPoint 0, points and render buffer freed.
  void UnLoadVertex() override;
  void ClearTempForRender() override;
  ~SMeshPointInfo() override;
  // Names and points of `from`; the render buffer is not copied.
  virtual void CopyFrom(const SMeshPointInfo& from, uint32_t flags);

  uint32_t PosBeg = 0;
  uint32_t PosBegTable = 0;
  int32_t CountPoint = 0;
  // CountPoint points; empty when none are held.
  std::vector<zelmath::Vec3<float>> Points;
  CVertexBuffer* RenderBuffer = nullptr;
};

}  // namespace zelcore
