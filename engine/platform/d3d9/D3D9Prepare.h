// What this platform's device offers beyond Direct3D to a caller that knows ahead of time which
// states its draws will run in: the OpenGL back end builds the programs those states need and
// lets the driver set them up with a draw that covers no pixels, so that the first frame using
// them costs no more than the next ones. It changes no device state, is no device call (the
// recording back end logs nothing and does nothing) and draws nothing visible.
#pragma once

#include <vector>

#include "platform/d3d9/D3D9.h"

namespace zeld3d9 {

// The states of one kind of draw, as the caller would set them; every state not named keeps the
// device's current value.
struct SDrawStates {
  struct SRender {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  struct SStage {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
  };
  struct SSampler {
    DWORD stage;
    D3DSAMPLERSTATETYPE state;
    DWORD value;
  };
  std::vector<SRender> render;
  std::vector<SStage> stages;
  std::vector<SSampler> samplers;
};

// Prepares draws in each of the given states, with a texture on every enabled stage that reads
// one, from vertices with a position, two-component coordinates for those stages, a normal when
// lit, and with and without a diffuse colour. False when the device is not one of ours.
bool PrepareDrawStates(IDirect3DDevice9* device, const std::vector<SDrawStates>& draws);

}  // namespace zeld3d9
