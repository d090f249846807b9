// The record part every model kind shares.
#include "mesh/BaseMeshInfo.h"

namespace zelcore {

void SBaseMeshInfo::CopyInfo(const SBaseMeshInfo* from, uint32_t flags) {
  if (!from) return;
  FileName = from->FileName;
  FullFileName = from->FullFileName;
  NameModel = from->NameModel;
  NumberModel = from->NumberModel;
  Box = from->Box;
  Transform = from->Transform;
  LockFlags = flags;
  RefCount = 0;
  Modified = from->Modified;
  // Zero and negative values pass unchanged, while a count such as 3 becomes 1: the handles
  // counted there hold the source record, not this one.
  iLoadVertex = from->iLoadVertex > 0 ? 1 : from->iLoadVertex;
}

}  // namespace zelcore
