// zelcore::CMaterial: the colours, render settings, vertex declaration, smoothing and texture
// clamp a sub-mesh is drawn with. Copies are plain value copies.
// Not here yet: the texture list and its accessors, which come with the texture handle; until
// then a material names no texture and loading or unloading its textures does nothing.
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

  void LoadTextures(uint32_t flags) { (void)flags; }
  void UnLoadTextures(uint32_t flags) { (void)flags; }

  uint32_t GetTypeSmooth() const { return TypeSmooth; }
  void SetTypeSmooth(int value) { TypeSmooth = static_cast<uint32_t>(value); }
  int GetTextureClamp() const { return TextureClamp; }
  void SetTextureClamp(int value) { TextureClamp = value; }

  // Colours, power, both IDs, smoothing and clamp of the source.
  void Clone(const CMaterial& source, uint32_t flags);

  SColorMaterial ColorMaterial;
  int32_t RenderSettingsID;
  int32_t DeclarationID;
  uint32_t TypeSmooth;
  int32_t TextureClamp;
  std::vector<CTexture> Textures;
};

}  // namespace zelcore
