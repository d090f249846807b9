// zelcore::SDevInitParams: what the application asks of the render device. Eight 32-bit fields
// in a fixed order; the device ignores the refresh rate and the orientation, and a back-buffer
// count outside 1 to 5 means 2.
#pragma once

#include <cstdint>

namespace zelcore {

// Back-buffer format codes of SDevInitParams::Format.
enum EDevFormat : int32_t {
  DEV_FORMAT_R5G6B5 = 1058,
  DEV_FORMAT_X1R5G5B5 = 1062,
  DEV_FORMAT_R8G8B8 = 1093,
  DEV_FORMAT_X8R8G8B8 = 1095,
  DEV_FORMAT_X8B8G8R8 = 2119,
};

struct SDevInitParams {
  int32_t FullScreen = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t RefreshRate = 0;
  int32_t Format = 0;  // an EDevFormat; anything else: the desktop's format
  int32_t Orientation = 0;  // 1, 2, 4 or 8
  int32_t VSync = 0;
  int32_t BackBufferCount = 0;
};

}  // namespace zelcore
