// CROAnimTextureLoop: scene type "ANIM_TEXTURE_LOOP". One model whose first sub-mesh changes
// its texture through up to 32 numbered textures (TextreName + "01" + TextreName2, ...) at a
// fixed rate, forward or backward, wrapping at once. Its material takes one packed colour.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "render/Texture.h"
#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROAnimTextureLoop : public zelgame::CBaseGeometryObject {
 public:
  static const int kMaxFrames = 32;

  CROAnimTextureLoop();
  ~CROAnimTextureLoop() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads the model, the count (32 at most), rate, direction, texture name parts, colour,
  // Infinity and Material; loads the model and the textures. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  int InRect(zelmath::Rect2<float> rect) override;
  // The colour with its alpha times `alpha` as the first sub-mesh's material colours.
  void SetAlpha(float alpha) override;
  void Stop(int mode) override;
  void Pause() override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual HRESULT RenderFrameEx(int a, int b, int c, int d, int e);

  float GetPhase() const { return m_phase; }
  void SetPhase(float phase) { m_phase = phase; }
  int32_t GetFrameCount() const { return m_frameCount; }
  int32_t GetPlay() const { return m_play; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }
  const zelcore::CTexture& GetTexture(int index) const { return m_textures[size_t(index)]; }

 private:
  void ApplyColour(float factor);

  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  std::array<zelcore::CTexture, kMaxFrames> m_textures;
  float m_rate = 1.0f;
  float m_phase = 0.0f;
  int32_t m_frameCount = 0;
  uint32_t m_color = 0xFFFFFFFFu;
  int32_t m_napr = 1;
  int32_t m_play = 1;
  int32_t m_infinity = 1;
  std::wstring m_textureStart;
  std::wstring m_textureEnd;
};
