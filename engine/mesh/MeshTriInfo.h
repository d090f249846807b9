// zelcore::SMeshTriInfo: the record of a triangle list: a point list plus triangles of three
// 16-bit point indices.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/MeshPointInfo.h"

namespace zelcore {

struct STriIndex {
  uint16_t a = 0, b = 0, c = 0;
};

struct SMeshTriInfo : SMeshPointInfo {
  void ClearData() override;
  void UnLoadVertex() override;
  ~SMeshTriInfo() override;
  // The point-list copy, then the triangles.
  virtual void CopyTriFrom(const SMeshTriInfo& from, uint32_t flags);

  int32_t CountTri = 0;
  std::vector<STriIndex> Tris;
};

}  // namespace zelcore
