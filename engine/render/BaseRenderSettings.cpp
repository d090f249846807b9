// The name half of a render-state set.
#include "render/BaseRenderSettings.h"

namespace zelcore {

CBaseRenderSettings::~CBaseRenderSettings() = default;

}  // namespace zelcore
