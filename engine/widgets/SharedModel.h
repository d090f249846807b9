// Models that several copies of a control hold together (progress bars, the circular timer):
// the last holder frees the model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scene/StaticObject3D.h"

namespace zelgame {

typedef std::shared_ptr<CStaticObject3D> SharedModel;

// The named model of the file (LoadModel), or null when it does not load (the object freed).
SharedModel LoadSharedModel(const std::wstring& file, const wchar_t* name, uint32_t flags);

}  // namespace zelgame
