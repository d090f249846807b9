// CMeduza: scene type "MEDUZA_ANIM", a jellyfish rising in pulses. Its body is a frame animation
// loaded from the same Properties; each pulse lifts the body by Step world units along a cosine
// ease and sways it sideways along half a sine, alternating sides, while the body plays once.
// After the last pulse of a rise (display height / Step + 5, from world Z -height/2) it waits
// PauseTime, then rises again from the bottom at a new random column on the left half, or
// within the world X range ColumnLeft to ColumnRight when the data gives one (a scene whose
// other objects leave only a lane free). Main thread only.
#pragma once

#include <memory>

#include "effects/SimpleFrameAnim.h"
#include "scene/BaseGeometryObject.h"

class CMeduza : public zelgame::CBaseGeometryObject {
 public:
  CMeduza();
  ~CMeduza() override;

  zelmath::AABBox3<float> GetAABBox(int space) override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The body from the whole element, then "PropertiesCMeduza" (Scale, Step, PauseTime,
  // ColumnLeft and ColumnRight); 1 when the body failed, else 0. A Step of 0 or less keeps 100,
  // and a column range without both ends or with its ends swapped keeps the left half, each with
  // a warning.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // The body's frames deleted; the body stays.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  // Takes `body` (owned); returns the pulse count.
  virtual int SetFrameAnim(CSimpleFrameAnim* body, int unused);
  virtual void UpdateSwim(float frameTime, float x, float pause);
  virtual void SetBodyScale(float scale);
  virtual void SetStep(int step);
  virtual int GetStepIndex();
  virtual int GetStepCount();

  CSimpleFrameAnim* GetBody() const { return m_body.get(); }
  float GetPulseTime() const { return m_pulseTime; }
  void SetPulseTime(float time) { m_pulseTime = time; }
  int32_t GetSwaySide() const { return m_swaySide; }
  void SetSwaySide(int32_t side) { m_swaySide = side; }
  float GetColumnX() const { return m_columnX; }
  int32_t GetStepSize() const { return m_step; }
  const Vec3& GetStart() const { return m_start; }

 private:
  // Height / Step + extra; Step is kept positive.
  int32_t CountPulses(int extra) const;

  std::unique_ptr<CSimpleFrameAnim> m_body;
  float m_pulseTime = 0.0f;
  int32_t m_swaySide = 0;
  int32_t m_step = 100;
  int32_t m_pulseCount = 0;
  int32_t m_pulseIndex = 0;
  float m_pauseClock = 0.0f;
  float m_columnX = 0.0f;
  // The data's column range, when it gives one.
  bool m_hasColumnRange = false;
  float m_columnLeft = 0.0f;
  float m_columnRight = 0.0f;
  float m_pauseTime = 10.0f;
  float m_screenHeight = 768.0f;
  Vec3 m_start;
};
