// The sub-mesh material.
#include "mesh/Material.h"

namespace zelcore {

CMaterial::CMaterial() : RenderSettingsID(-1), DeclarationID(-1), TypeSmooth(0), TextureClamp(1) {
  const SRGBColor zero(0.0f, 0.0f, 0.0f, 0.0f);
  ColorMaterial.Diffuse = zero;
  ColorMaterial.Ambient = zero;
  ColorMaterial.Specular = zero;
  ColorMaterial.Emissive = zero;
  ColorMaterial.Power = 0.0f;
}

CMaterial::~CMaterial() {
  RenderSettingsID = -1;
  DeclarationID = -1;
}

void CMaterial::SetAlphaD3DMaterial(float alpha) {
  ColorMaterial.Diffuse.a = alpha;
  ColorMaterial.Ambient.a = alpha;
}

void CMaterial::Clone(const CMaterial& source, uint32_t flags) {
  (void)flags;
  ColorMaterial = source.ColorMaterial;
  RenderSettingsID = source.RenderSettingsID;
  DeclarationID = source.DeclarationID;
  TypeSmooth = source.TypeSmooth;
  TextureClamp = source.TextureClamp;
}

}  // namespace zelcore
