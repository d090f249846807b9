// zelcore::SBaseMeshInfo: what the mesh manager keeps for every model it holds, whatever its
// kind: names, the file's box and transform, the creation word and the counts of handles that
// share the record and hold its vertex data. The kinds (SMeshInfo, SMeshPointInfo,
// SMeshTriInfo) add their geometry. Records are owned by the mesh manager.
#pragma once

#include <cstdint>
#include <string>

#include "core/AABBox3.h"
#include "core/Mat4.h"

namespace zelcore {

struct SBaseMeshInfo {
  SBaseMeshInfo() = default;
  SBaseMeshInfo(const SBaseMeshInfo&) = delete;
  SBaseMeshInfo& operator=(const SBaseMeshInfo&) = delete;

  // Names, number, box and transform of `from`; LockFlags = flags, RefCount 0, Modified taken,
  // iLoadVertex 1 when the other's is above 0. A null source does nothing.
  virtual void CopyInfo(const SBaseMeshInfo* from, uint32_t flags);
  virtual void ClearData() {}
  virtual void UnLoadVertex() {}
  virtual void ClearTempForRender() {}
  virtual ~SBaseMeshInfo() = default;

  std::wstring FileName;
  std::wstring FullFileName;
  std::wstring NameModel;
  int32_t NumberModel = 0;
  zelmath::AABBox3<float> Box;
  zelmath::Mat4<float> Transform;
  uint32_t LockFlags = 0;
  int32_t RefCount = 0;
  int32_t Modified = 0;
  int32_t iLoadVertex = 0;
};

}  // namespace zelcore
