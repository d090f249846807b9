// The point-list record.
#include "mesh/MeshPointInfo.h"

#include "render/VertexBuffer.h"

namespace zelcore {

// Frees and copies a point list together with its render buffer, which is cleared to null after
// deletion so that repeated clearing does nothing.
void SMeshPointInfo::ClearTempForRender() {
  if (!RenderBuffer) return;
  RenderBuffer->Release(0);
  delete RenderBuffer;
  RenderBuffer = nullptr;
}

void SMeshPointInfo::ClearData() {
  Points.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  Points.shrink_to_fit();
  ClearTempForRender();
}

void SMeshPointInfo::UnLoadVertex() {
  // ClearData leaves the count alone, so it is zeroed here.
  CountPoint = 0;
  ClearData();
}

SMeshPointInfo::~SMeshPointInfo() { ClearData(); }

void SMeshPointInfo::CopyFrom(const SMeshPointInfo& from, uint32_t flags) {
  if (&from == this) return;
  CopyInfo(&from, flags);
  CountPoint = from.CountPoint;
  Points.clear();
  if (CountPoint != 0) Points = from.Points;
  PosBeg = from.PosBeg;
  PosBegTable = from.PosBegTable;
}

}  // namespace zelcore
