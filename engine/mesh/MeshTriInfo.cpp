// The triangle-list record.
#include "mesh/MeshTriInfo.h"

namespace zelcore {

void SMeshTriInfo::ClearData() {
  SMeshPointInfo::ClearData();
  Tris.clear();
}

void SMeshTriInfo::UnLoadVertex() {
  SMeshPointInfo::UnLoadVertex();
  Tris.clear();
}

SMeshTriInfo::~SMeshTriInfo() { Tris.clear(); }

void SMeshTriInfo::CopyTriFrom(const SMeshTriInfo& from, uint32_t flags) {
  // Copying a record onto itself ends here, before CopyFrom runs. Otherwise the point part is
  // copied first, then Tris and CountTri are replaced.
  if (&from == this) return;
  CopyFrom(from, flags);
  Tris = from.Tris;
  CountTri = from.CountTri;
}

}  // namespace zelcore
