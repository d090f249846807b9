// CRORain: rain, scene type "RAIN". Streaks emitted at a steady rate along a horizontal line at
// the top, each a sprite stretched along its own velocity, with a sideways drift that swings
// back and forth once every 10 s. The streaks are particles of one point particle pool that
// this object owns, made by the resource load and placed with this object's matrix. A streak
// keeps the colour and size of its emission: later SetAlpha calls reach only new streaks.
// Main thread only.
#pragma once

#include <cstdint>

#include "effects/PointsSystem.h"
#include "scene/BaseGeometryObject.h"

class CRORain : public zelgame::CBaseGeometryObject {
 public:
  CRORain();
  // Release(0).
  ~CRORain() override;
  CRORain(const CRORain&) = delete;
  CRORain& operator=(const CRORain&) = delete;

  // The resource load: makes the pool anew from the settings; 1.
  int Load(uint32_t flags) override;
  // Reads the settings; with flag 0x10000 makes the pool at once; 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the pool; 0.
  HRESULT Release(int mode) override;
  // Deletes the pool; 1.
  int UnLoad(uint32_t flags) override;
  // The alpha of streaks emitted from now on (times the XML alpha).
  void SetAlpha(float alpha) override;
  // The XML alpha.
  float GetAlpha() const override;

  PointsSystem* GetSystem() { return m_system; }
  const SPointsSystemInfo& GetInfo() const { return m_info; }
  float GetEmitTime() const { return m_emitTime; }
  float GetPhase() const { return m_phase; }
  void SetPhase(float phase) { m_phase = phase; }

 protected:
  void UpdateTempMatrix() override;

 private:
  PointsSystem* m_system = nullptr;
  float m_emitTime = 0.0f;
  float m_phase = 0.0f;
  SPointsSystemInfo m_info;
  float m_dt = 0.1f;
  float m_vzMin = 800.0f, m_vzMax = 1200.0f;
  float m_vxMin = 50.0f, m_vxMax = 200.0f;
  float m_size = 32.0f;
  float m_alpha = 0.15f;
  float m_objectAlpha = 1.0f;
  float m_xMin = -650.0f, m_xMax = 650.0f;
  // False when the period or the life time is not positive: the rain then emits nothing.
  bool m_timesValid = true;
};
