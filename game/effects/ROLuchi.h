// CROLuchi: scene type "LUCHI", light rays. One model of the scene whose opacity drifts without
// end: every one to two seconds it heads linearly for a new random opacity in a range. A second,
// independent drift draws the model again through its overlay drawing, so the rays flicker on
// top of the scene. Both drifts are one-key float timelines that loop for ever. Main thread
// only.
#pragma once

#include <memory>

#include "particles/catalogue/PPMoveSystemTimeOld.h"
#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROLuchi : public zelgame::CBaseGeometryObject {
 public:
  typedef zelgame::CPPMoveSystemTimeOld<zelgame::CPPValue<float>, float> CDrift;

  CROLuchi();
  ~CROLuchi() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // "NameModel" (49 characters at most, else refused with a warning), "FileModel", the times and
  // alphas of both drifts, "Material", "Overlay", "Smooth". Each call appends a key and a cursor
  // to each drift. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the model; the drifts keep their keys.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  int InRect(zelmath::Rect2<float> rect) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  float GetCurrentAlpha() const { return m_currentAlpha; }
  float GetCurrentOverlayAlpha() const { return m_currentOverlayAlpha; }
  const CDrift& GetDrift() const { return m_drift; }
  const CDrift& GetOverlayDrift() const { return m_overlayDrift; }
  float GetTime1Overlay() const { return m_time1Overlay; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }

 private:
  // Pushes the frame time to cursor 0, and takes its value unless the timeline ended.
  static void Step(CDrift& drift, float frameTime, float& current);
  void DrawOverlay(float alpha);

  float m_time1 = 1.0f;
  float m_time2 = 2.0f;
  float m_alpha1 = 0.1f;
  float m_alpha2 = 0.7f;
  float m_currentAlpha = 1.0f;
  float m_time1Overlay = 1.0f;
  float m_time2Overlay = 2.0f;
  float m_alpha1Overlay = 0.0f;
  float m_alpha2Overlay = 0.0f;
  float m_currentOverlayAlpha = 0.0f;
  float m_alphaFactor = 1.0f;
  int32_t m_overlay = 0;
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  CDrift m_drift;
  CDrift m_overlayDrift;
};
