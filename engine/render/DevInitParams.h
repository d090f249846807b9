// zelcore::SDevInitParams: what the application asks of the render device. Eight 32-bit fields
// in a fixed order; the device ignores the refresh rate and the orientation, and a back-buffer
// count outside 1 to 5 means 2.
#pragma once

#include <cstdint>

namespace zelcore {

struct SDevInitParams {
  int32_t FullScreen = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t RefreshRate = 0;
  int32_t Format = 0;  // 1058, 1062, 1093, 1095 or 2119; anything else: the desktop's format
  int32_t Orientation = 0;  // 1, 2, 4 or 8
  int32_t VSync = 0;
  int32_t BackBufferCount = 0;
};

}  // namespace zelcore
