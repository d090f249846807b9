// The light manager keeps no lights yet; its operations are inline in the header.
#include "render/BaseLightManager.h"
