// The sub-mesh material.
#include "mesh/Material.h"

#include "core/DebugLog.h"
#include "mesh/BaseMeshManager.h"

namespace zelcore {

namespace {
// Holds the drawing state of one sub-mesh: colours, two IDs, smoothing, clamp and a list of
// texture handles reached by index. Access by index checks the range first and changes nothing
// outside it, while loading and unloading walk the whole list. Clone's flags decide whether the
// copy shares the source's texture records or gets its own.
const wchar_t kSource[] = L"..\\Core\\Source\\Render\\Material";
}  // namespace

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
  Textures.clear();
}

void CMaterial::SetAlphaD3DMaterial(float alpha) {
  // Only the alpha parts change, so colours set earlier stay; specular and emissive keep their own
  // alpha.
  ColorMaterial.Diffuse.a = alpha;
  ColorMaterial.Ambient.a = alpha;
}

int CMaterial::GetTexture(int index, CTexture& out) const {
  // With two textures, 0 and 1 pass while -1 and 2 return 0; an empty list refuses every index.
  if (index < 0 || static_cast<size_t>(index) >= Textures.size()) return 0;
  out = Textures[static_cast<size_t>(index)];
  return 1;
}

int CMaterial::SetTexture(int index, const CTexture& texture) {
  if (index < 0 || static_cast<size_t>(index) >= Textures.size()) {
    return ZEL_FAIL(0, "", kSource, L"Invalid number = %i texture.", index);
  }
  Textures[static_cast<size_t>(index)] = texture;
  return 1;
}

void CMaterial::PopTexture() {
  if (!Textures.empty()) Textures.pop_back();
}

void CMaterial::LoadTextures(uint32_t flags) {
  for (CTexture& texture : Textures) texture.Load(flags);
}

void CMaterial::UnLoadTextures(uint32_t flags) {
  for (CTexture& texture : Textures) texture.UnLoad(flags);
}

void CMaterial::Clone(const CMaterial& source, uint32_t flags) {
  // Without this check, clearing Textures below would empty the source before it is read.
  if (&source == this) return;
  ColorMaterial = source.ColorMaterial;
  RenderSettingsID = source.RenderSettingsID;
  DeclarationID = source.DeclarationID;
  TypeSmooth = source.TypeSmooth;
  TextureClamp = source.TextureClamp;
  Textures.clear();
  Textures.resize(source.Textures.size());
  for (size_t i = 0; i < source.Textures.size(); ++i) {
    if (flags & MESH_CLONE_OWN_TEXTURES) {
      // Clone takes a non-const source; it only reads it.
      Textures[i].Clone(const_cast<CTexture&>(source.Textures[i]));
    } else {
      Textures[i] = source.Textures[i];
    }
  }
}

}  // namespace zelcore
