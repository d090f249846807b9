// One render-state set as Direct3D 9 values.
#include "render/RenderSettingsWinPC.h"

namespace zelcore {

// Puts a set back to its defaults by assigning fresh records over the old ones, which also clears
// each record's Valid flag.
CRenderSettingsWinPC::~CRenderSettingsWinPC() = default;

void CRenderSettingsWinPC::Zero() {
  Depth = SDepthRSInfoWinPC();
  Rasterizer = SRasterizerRSInfoWinPC();
  Blend = SBlendRSInfoWinPC();
  for (SSamplerRSInfoWinPC& sampler : Samplers) sampler = SSamplerRSInfoWinPC();
  for (STextureRSInfoWinPC& texture : Textures) texture = STextureRSInfoWinPC();
}

}  // namespace zelcore
