// CLampa: the flickering lamp, scene type "LAMPA". One model of a model file whose opacity
// follows a four-state cycle (unlit, turning on, lit, turning off) with fixed or random phase
// lengths and fixed or random alphas; the Min/MaxTime pairs make the switches linear ramps of
// their own, TimeAddAlpha and TimeSubAlpha ramp the alpha within the first part of a phase
// entered directly. The model always shows ObjectAlpha x CurAlpha.
//
// Invisible after construction and Release: the scene draws it once SetVisible made it visible.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/TimeStepBound.h"
#include "mesh/Mesh.h"
#include "scene/BaseGeometryObject.h"

class CLampa : public zelgame::CBaseGeometryObject {
 public:
  enum EState { UNLIT = 0, TURNING_ON = 1, LIT = 2, TURNING_OFF = 3 };

  CLampa();
  ~CLampa() override;
  CLampa(const CLampa&) = delete;
  CLampa& operator=(const CLampa&) = delete;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  int Load(uint32_t flags) override;
  // The model and the cycle's settings; E_FAIL without a render system, element or
  // "NameModel"; 0 otherwise (a model that does not load leaves the object without one).
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  HRESULT Render() override;
  // Runs the cycle; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  void SetRender2D(int render2D) override;

  int GetState() const { return m_state; }
  float GetCurAlpha() const { return m_curAlpha; }
  float GetPhaseTime() const { return m_phaseTime; }
  float GetTempTime() const { return m_tempTime; }
  float GetMaxTimeVis() const { return m_maxTimeVis; }
  int GetRandTimeVis() const { return m_randTimeVis; }
  zelcore::CMesh& GetMesh() { return m_mesh; }

 private:
  // The alpha a lit / an unlit phase takes.
  float LitAlpha();
  float UnlitAlpha();
  // The model shows ObjectAlpha x CurAlpha.
  void ApplyAlpha();
  // Leaves the current state for the next one.
  void NextState();
  void Clear();

  zelcore::CMesh m_mesh;
  float m_timeVis = 0, m_timeUnVis = 0;
  float m_minAlpha = 0, m_maxAlpha = 0;
  int m_randTVis = 0, m_randTUnVis = 0;
  int m_randAlphaVis = 0, m_randAlphaUnVis = 0;
  float m_timeAddAlpha = 0, m_timeSubAlpha = 0;
  float m_fadeInTimer = 0, m_fadeOutTimer = 0;
  float m_fadeInTime = 0, m_fadeOutTime = 0;
  float m_minTimeVis = 0, m_maxTimeVis = 0;
  float m_minTimeUnVis = 0, m_maxTimeUnVis = 0;
  int m_randTimeVis = 0, m_randTimeUnVis = 0;
  float m_alphaFrom = 0, m_alphaTo = 0;
  int m_state = UNLIT;
  float m_phaseTime = 0;
  float m_tempTime = 0;
  // A frame passes through a bounded number of phases; the time left is then dropped.
  zelcore::CTimeStepBound m_phaseSteps;
  float m_curAlpha = 0;
  float m_objectAlpha = 1.0f;
};
