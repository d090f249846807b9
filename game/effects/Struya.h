// CStruya: scene type "STRUYA", a stream. One mesh drawn once per texture layer ("Struya"
// children), each layer scrolling its texture along V at its own speed, with "MT_STRUYA". The
// stream grows in length while it fades in, widens, holds, then narrows and fades out, by
// scaling its mesh's own transform along X (width) and Z (length). States: -1 hidden, 0
// growing, 1 widening, 2 holding, 3 shrinking. Main thread only.
#pragma once

#include <vector>

#include "mesh/Mesh.h"
#include "render/ColorMaterial.h"
#include "scene/BaseGeometryObject.h"

class CStruya : public zelgame::CBaseGeometryObject {
 public:
  enum EState : int32_t { kHidden = -1, kGrowing = 0, kWidening = 1, kHolding = 2, kShrinking = 3 };

  struct SLayer {
    float offset = 0.0f;
    float speed = 0.0f;
    Mat4 textureMatrix;
  };

  CStruya();
  ~CStruya() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  // Space 2 by the mesh's transform, 1 by the draw matrix, 0 untransformed.
  zelmath::AABBox3<float> GetAABBox(int space) override;
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // E_FAIL (logged) without a render system, an element or "NameModel"; 0 (logged, hidden)
  // when the mesh does not load. A stream that starts shown holds until Stop.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // Clamped to 0..1, applied at once.
  void SetAlpha(float alpha) override;
  // Ends the endless hold; mode 0 also hides at once.
  void Stop(int mode) override;
  void LoadTransformForMesh() override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual void SetStreamState(int holdForever, int state, int force);
  virtual int IsHidden();

  int32_t GetState() const { return m_state; }
  float GetLengthScale() const { return m_lengthScale; }
  float GetWidthScale() const { return m_widthScale; }
  float GetFade() const { return m_fade; }
  float GetHoldClock() const { return m_holdClock; }
  const std::vector<SLayer>& GetLayers() const { return m_layers; }
  const Mat4& GetDrawMatrix() const { return m_drawMatrix; }
  zelcore::CMesh& GetMesh() { return m_mesh; }

 private:
  // The mesh transform scaled by width and length, then the temp matrix, into the draw matrix.
  void ApplyScales();
  // The scales, and the faded alpha into the material.
  void ApplyMatrixAndMaterial();
  void Hide();

  float m_holdClock = 0.0f;
  float m_timeBegin = 0.0f;
  float m_timeEnd = 0.0f;
  float m_timeScale = 0.0f;
  float m_time = 0.0f;
  zelcore::SColorMaterial m_material;
  int m_renderSettings = -1;
  float m_lengthScale = 1.0f;
  float m_widthScale = 1.0f;
  int32_t m_state = kHidden;
  int32_t m_holdForever = 0;
  float m_fade = 0.0f;
  Mat4 m_drawMatrix;
  Mat4 m_meshTransform;
  std::vector<SLayer> m_layers;
  zelcore::CMesh m_mesh;
  float m_alpha = 1.0f;
};
