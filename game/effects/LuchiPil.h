// CLuchiPil: light shafts with drifting dust, scene type "LUCHIPIL". A model of light shafts
// whose opacity wanders between random levels at random intervals, drawn once plainly and then
// once more for each dust layer, with the dust texture in stage 1 scrolled along the shafts by
// that layer's texture matrix under "MT_LUCHI_PIL".
//
// Priority 1 from construction: on device levels 1 and 2 it neither moves nor draws unless the
// scene raises the priority. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/Mesh.h"
#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "scene/BaseGeometryObject.h"

struct SLuchiPilLayer {
  float Du = 0.0f;
  float Offset = 0.0f;
  float Su = 1.0f, Sv = 1.0f;
  float Speed = 0.0f;
  // Identity but m00 Su, m11 Sv and the 2D offset in row 2: m20 Du, m21 Offset.
  zelmath::Mat4<float> TextureMatrix;
};

class CLuchiPil : public zelgame::CBaseGeometryObject {
 public:
  CLuchiPil();
  ~CLuchiPil() override;
  CLuchiPil(const CLuchiPil&) = delete;
  CLuchiPil& operator=(const CLuchiPil&) = delete;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  int Load(uint32_t flags) override;
  // The model, the dust texture, the layers and the flicker; E_FAIL without a render system,
  // element or "NameModel"; 0 otherwise (without a model when it does not load).
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // Kept within 0 to 1.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;

  const std::vector<SLuchiPilLayer>& GetLayers() const { return m_layers; }
  float GetCurAlpha() const { return m_curAlpha; }
  float GetTargetAlpha() const { return m_targetAlpha; }
  float GetDirection() const { return m_direction; }
  zelcore::CMesh& GetMesh() { return m_mesh; }

 private:
  // The material with ObjectAlpha x CurAlpha, given to the model.
  void ApplyAlpha();

  zelcore::SColorMaterial m_material;
  float m_minDTime = 0, m_maxDTime = 0;
  int m_randDTime = 0;
  float m_minAlpha = 0, m_maxAlpha = 0;
  int m_randAlpha = 0;
  float m_timer = 0, m_interval = 0;
  float m_curAlpha = 0, m_targetAlpha = 0;
  float m_direction = 0;
  float m_speed = 1.0f;
  zelcore::CMesh m_mesh;
  zelcore::CTexture m_pilTexture;
  int m_renderSettingsID = -1;
  std::vector<SLuchiPilLayer> m_layers;
  float m_objectAlpha = 1.0f;
};
