// CFire: the procedural fire, scene type "FIRE". A flat rectangle standing where a named model
// of a model file stands shows a fire texture computed on the processor by a small cellular
// automaton: heat is seeded at random along a short row near the bottom, spreads up, down and
// sideways while it decays, and every cell's colour is its heat's entry of a palette (from a
// palette image, or built in). The colour grid is copied into the texture once in each frame in
// which the automaton stepped; a frame runs at most 5 steps however long it was.
//
// The fire with flame particles makes one as its child. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"

// What Load reads and hands to CFire::InitFire.
struct SFireInfo {
  zelmath::Vec3<float> Position;
  // Top-left, top-right, bottom-left, bottom-right, in object space.
  zelmath::Vec3<float> Corner0, Corner1, Corner2, Corner3;
  float DeltaTime = 0.0f;
  int BuildPalette = 0;
  int TSizeX = 0;
  int TSizeY = 0;
  float KoefRand = 0.1f;
  std::wstring NameRender;
  int KoefUgasanie = 0;
  float Alpha = 1.0f;
  std::wstring TexturePalitra;
};

class CFire : public zelgame::CBaseGeometryObject {
 public:
  // The built-in palette's length.
  static constexpr int kBuiltInPaletteSize = 100;
  // The largest grid side InitFire takes.
  static constexpr int kMaxSize = 256;
  // Entry i of the built-in palette (0 to 99).
  static uint32_t BuiltInPaletteEntry(int i);

  CFire();
  ~CFire() override;
  CFire(const CFire&) = delete;
  CFire& operator=(const CFire&) = delete;

 protected:
  // The rectangle's box in object space.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  // Reads the model's rectangle and the automaton's settings; 0, or E_FAIL after a logged error.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  // The rectangle as a triangle strip in the fire texture; 0.
  HRESULT Render() override;
  // Steps the automaton; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Frees the maps, the palette, the texture, the names and the buffer; then the base's.
  HRESULT Release(int mode) override;
  void LoadTransformForMesh() override;
  // 0 to 1 becomes the material's alpha; other values are ignored.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;

  // 1 on success, 0 on failure (what was made stays until Release).
  virtual int InitFire(SFireInfo& info);
  // 1 to 49 is taken; anything else is ignored.
  virtual void SetKoefUgasanie(int n);
  // The middle of the rectangle's bottom edge, in the object's parent space.
  virtual Vec3 GetFireBase();

  // For tests and tools: the automaton's state.
  int GetSizeX() const { return m_sizeX; }
  int GetSizeY() const { return m_sizeY; }
  float GetDeltaTime() const { return m_deltaTime; }
  float GetStepTime() const { return m_stepTime; }
  int GetKoefUgasanie() const { return m_koefUgasanie; }
  float GetKoefRand() const { return m_koefRand; }
  int GetPaletteSize() const { return int(m_palette.size()); }
  const std::vector<uint32_t>& GetPalette() const { return m_palette; }
  std::vector<int32_t>& GetHeatMap() { return m_heatMap; }
  const std::vector<uint32_t>& GetColorMap() const { return m_colorMap; }
  zelcore::CTexture& GetTexture() { return m_texture; }
  // Steps run by the last Update.
  int GetLastSteps() const { return m_lastSteps; }
  // One step of the automaton (seeding and spreading), without the upload.
  void Step();
  // Copies the colour grid into the texture with one lock.
  void Upload();

 private:
  // Heat h into cell i, with its colour.
  void Heat(int i, int32_t h) {
    m_heatMap[size_t(i)] = h;
    m_colorMap[size_t(i)] = m_palette[size_t(h)];
  }
  void FreeMaps();

  struct SVertex {
    float x, y, z, u, v;
  };

  zelcore::CVertexBuffer m_vertexBuffer;
  SVertex m_vertices[4] = {};
  zelcore::CTexture m_texture;
  std::vector<int32_t> m_heatMap;
  std::vector<uint32_t> m_colorMap;
  std::vector<uint32_t> m_palette;
  float m_deltaTime = 0.0f;
  float m_stepTime = 0.0f;
  int m_sizeX = 0;
  int m_sizeY = 0;
  float m_koefRand = 0.0f;
  int m_renderSettingsID = -1;
  int m_declarationID = -1;
  int m_koefUgasanie = 1;
  zelcore::SColorMaterial m_material;
  std::wstring m_fileName;
  std::wstring m_modelName;
  SFireInfo m_info;
  int m_lastSteps = 0;
};
