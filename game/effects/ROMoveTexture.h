// CROMoveTexture: scene type "MOVE_TEXTURE". One model whose texture scrolls: an offset grows
// at a constant speed in U and V, wraps within -1 to 1, and is drawn through stage 0's texture
// transform (the model's textures repeat). Main thread only.
#pragma once

#include <memory>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROMoveTexture : public zelgame::CBaseGeometryObject {
 public:
  CROMoveTexture();
  ~CROMoveTexture() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads the model, speeds (Vu and Vv win over Vx and Vy), start offset, Alpha, Infinity, Play,
  // AsOverlay and Material. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  int InRect(zelmath::Rect2<float> rect) override;
  void LoadTransformForMesh() override;
  // Alpha times `alpha` on the model's mesh.
  void SetAlpha(float alpha) override;
  // The model's; 0 without a model.
  float GetAlpha() const override;
  void Stop(int mode) override;
  void Pause() override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual HRESULT RenderFrameEx(int a, int b, int c, int d, int e);

  float GetOffsetU() const { return m_offsetU; }
  float GetOffsetV() const { return m_offsetV; }
  int32_t GetPlay() const { return m_play; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }

 private:
  // Draws with the offset on stage 0's texture transform; a = -1 draws plainly.
  HRESULT Draw(int a, int b, int c, int d, int e);

  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  float m_vx = 0.0f;
  float m_vy = 0.0f;
  float m_dx = 0.0f;
  float m_dy = 0.0f;
  float m_offsetU = 0.0f;
  float m_offsetV = 0.0f;
  float m_alpha = 1.0f;
  int32_t m_infinity = 1;
  int32_t m_asOverlay = 0;
  int32_t m_play = 1;
};
