// The texture formats and level descriptions that texture records, handles and the device side
// share. The values are the engine's own format codes; the device side maps 13 and 14 onto
// A8R8G8B8 and X8R8G8B8 and creates nothing else.
#pragma once

#include <cstdint>

namespace zelcore {

enum EImageFormat : int32_t {
  IMAGE_FORMAT_UNKNOWN = 0,
  IMAGE_FORMAT_A8R8G8B8 = 13,  // 32 bits with alpha
  IMAGE_FORMAT_X8R8G8B8 = 14,  // 32 bits, the fourth byte ignored
  // Counted as a format with alpha; nothing on this platform creates it.
  IMAGE_FORMAT_ALPHA_39 = 39,
};

struct STextureLevelDesc {
  EImageFormat Format = IMAGE_FORMAT_UNKNOWN;
  int Width = 0;
  int Height = 0;
};

}  // namespace zelcore
