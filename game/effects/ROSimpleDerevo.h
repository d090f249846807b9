// CROSimpleDerevo: scene type "KACHANIE", a swaying model. One model of the scene's model file
// swings to and fro about its own Y axis: Swing = Amplitude sin(Phase + Angle), the angle
// advancing by the frequency each second. A model name of more than two parts split at '_'
// carries its amplitude in degrees as its last part (A_B_7 swings by 7 degrees). The model's
// placement in the file becomes this object's, inside which the model is turned. Main thread
// only.
#pragma once

#include <memory>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROSimpleDerevo : public zelgame::CBaseGeometryObject {
 public:
  CROSimpleDerevo();
  ~CROSimpleDerevo() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads "NameModel" (49 characters at most, else refused with a warning), "FileModel",
  // "Amplituda", "Chastota", "dAlpha"; a second load starts from no model. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  int GetModelsNames(zel_string* names, int count) override;
  int InRect(zelmath::Rect2<float> rect) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  virtual HRESULT RenderModelEx(int a, int b, int c, int d, int e);
  virtual zelgame::CStaticObject3D* GetModel();

  float GetAmplitude() const { return m_amplitude; }
  float GetFrequency() const { return m_frequency; }
  float GetPhase() const { return m_phase; }
  float GetSwing() const { return m_swing; }

 private:
  float m_amplitude;
  float m_frequency = 2.0f;
  float m_phase;
  float m_angle = 0.0f;
  Vec3 m_direction;
  float m_swing = 0.0f;
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
};
