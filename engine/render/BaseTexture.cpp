// The platform texture object base: only the virtual destructor lives here.
#include "render/BaseTexture.h"

namespace zelcore {

CBaseTexture::~CBaseTexture() = default;

}  // namespace zelcore
