// zelcore::CMaterial: the colours, render settings, vertex declaration, textures, smoothing and
// texture clamp a sub-mesh is drawn with. Copies share the texture records (a texture handle
// copy adds a reference); Clone with flag 0x20000 gives the copy textures of its own. The
// material's texture handles hold the texture manager's records, so a material must go before
// that manager does (the render system deletes the mesh manager first).
#pragma once

#include <cstdint>
#include <vector>

#include "render/ColorMaterial.h"
#include "render/RGBColor.h"
#include "render/Texture.h"

namespace zelcore {

class CMaterial {
 public:
  // All colour components and the power 0, both IDs -1, TypeSmooth 0, TextureClamp 1.
  CMaterial();
  CMaterial(const CMaterial&) = default;
  CMaterial& operator=(const CMaterial&) = default;
  virtual ~CMaterial();

  void SetDiffuseColor(const SRGBColor& c) { ColorMaterial.Diffuse = c; }
  void SetAmbientColor(const SRGBColor& c) { ColorMaterial.Ambient = c; }
  void SetSpecularColor(const SRGBColor& c) { ColorMaterial.Specular = c; }
  void SetEmissiveColor(const SRGBColor& c) { ColorMaterial.Emissive = c; }
  // Diffuse and ambient alpha.
  void SetAlphaD3DMaterial(float alpha);

  int GetCountTextures() const { return static_cast<int>(Textures.size()); }
  // Copies texture `index` into `out` (sharing it): 1, or 0 with `out` untouched for an index
  // outside the list.
  int GetTexture(int index, CTexture& out) const;
  // Replaces texture `index` by a copy of `texture`: 1, or 0 (logged) outside the list.
  int SetTexture(int index, const CTexture& texture);
  void PushTexture(const CTexture& texture) { Textures.push_back(texture); }
  // Drops the last texture; nothing when there is none.
  void PopTexture();
  // CTexture::Load / UnLoad with `flags` on every texture, in list order.
  void LoadTextures(uint32_t flags);
  void UnLoadTextures(uint32_t flags);

  uint32_t GetTypeSmooth() const { return TypeSmooth; }
  void SetTypeSmooth(int value) { TypeSmooth = static_cast<uint32_t>(value); }
  int GetTextureClamp() const { return TextureClamp; }
  void SetTextureClamp(int value) { TextureClamp = value; }

  // Colours, power, both IDs, smoothing and clamp of the source, and as many textures: own
  // copies (CTexture::Clone) with flag 0x20000, else shared handles.
  void Clone(const CMaterial& source, uint32_t flags);

  SColorMaterial ColorMaterial;
  int32_t RenderSettingsID;
  int32_t DeclarationID;
  std::vector<CTexture> Textures;
  uint32_t TypeSmooth;
  int32_t TextureClamp;
};

}  // namespace zelcore
