// Colour writes of the render device on or off, for masks that go into the depth buffer only
// (the tutorial's circle and card hole, the help pages' window): their texels would otherwise
// cover what lies below. Nothing on a render system without a device.
#pragma once

#include "platform/d3d9/D3D9.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderSystemWinPC.h"

namespace Interface {

inline void SetColourWrites(zelcore::CBaseRenderSystem* render, bool on) {
  auto* device = dynamic_cast<zelcore::CRenderSystemWinPC*>(render);
  IDirect3DDevice9* d3d = device ? device->GetDevice() : nullptr;
  if (d3d) d3d->SetRenderState(D3DRS_COLORWRITEENABLE, on ? 0xFu : 0u);
}

}  // namespace Interface
