// The render system's small shared enumerations: the usage class that separates vertex-buffer
// heap families and texture copies, and the primitive kinds DrawPrimitive accepts (Direct3D 9's
// numeric values, so they pass straight through to the device).
#pragma once

#include <cstdint>

namespace zelcore {

enum ED3D_USAGE : uint32_t {
  D3D_USAGE_DEFAULT = 0,
  D3D_USAGE_DYNAMIC = 1,
  D3D_USAGE_SYSTEM_COPY = 2,
};

enum ED3D_PRIMITIVETYPE : uint32_t {
  D3D_PT_POINTLIST = 1,
  D3D_PT_LINELIST = 2,
  D3D_PT_LINESTRIP = 3,
  D3D_PT_TRIANGLELIST = 4,
  D3D_PT_TRIANGLESTRIP = 5,
  D3D_PT_TRIANGLEFAN = 6,
};

}  // namespace zelcore
