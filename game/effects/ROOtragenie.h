// CROOtragenie: scene type "OTRAGENIE", a wavy reflection. One model of the scene's model file,
// loaded twice: the waving copy, whose first sub-mesh's vertices are pushed along world X by a
// travelling sine wave of their height (world Z), rewritten in place at most about 30 times a
// second, and a still copy drawn instead when the device's performance level skips the object.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROOtragenie : public zelgame::CBaseGeometryObject {
 public:
  CROOtragenie();
  ~CROOtragenie() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads "NameModel" (49 characters at most, else refused with a warning), "FileModel",
  // "Amplituda", "StopProcent", "Skorost", "KoefSdvigAmplituda", "Alpha"; a second load
  // releases the first's models and rest positions. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return m_alpha; }
  int InRect(zelmath::Rect2<float> rect) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual HRESULT RenderModelEx(int a, int b, int c, int d, int e);
  // The waving copy.
  virtual zelgame::CStaticObject3D* GetModel();

  zelgame::CStaticObject3D* GetStillModel() const { return m_still.get(); }
  const std::vector<float>& GetRestX() const { return m_restX; }
  int32_t GetVertexCount() const { return m_vertexCount; }
  float GetWaveTimer() const { return m_waveTimer; }
  float GetStopProcent() const { return m_stopProcent; }

 private:
  // The model drawn this frame: the waving copy, else the still copy unless the priority is 0.
  zelgame::CStaticObject3D* Shown() const;
  // Moves the copy's placement onto this object.
  void TakePlacement(zelgame::CStaticObject3D& model);
  void RewriteVertices();

  std::vector<float> m_restX;
  int32_t m_vertexCount = 0;
  float m_wavePhase = 0.0f;
  float m_waveTimer = 0.0f;
  float m_alpha = 1.0f;
  float m_amplituda = 1.5f;
  float m_stopProcent = 0.0f;
  float m_skorost = 5.0f;
  float m_koefSdvigAmplituda = 1.3f;
  std::unique_ptr<zelgame::CStaticObject3D> m_wave;
  std::unique_ptr<zelgame::CStaticObject3D> m_still;
};
