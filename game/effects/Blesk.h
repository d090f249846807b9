// CBlesk: scene type "BLESK", glints. One model (the glint) drawn at every point of a point
// model; each copy on its own waits, grows, brightens and spins up, holds, then fades and shrinks
// back, and starts over after another pause, with timings, sizes, opacities and spin speeds drawn
// from the loaded ranges. A glint is drawn with rotScale x local x the object's temp matrix.
// Main thread only.
#pragma once

#include <vector>

#include "mesh/Mesh.h"
#include "scene/BaseGeometryObject.h"

// A glint's phase, the value of its state field.
enum EBleskGlintState : int32_t {
  GLINT_PICK_DELAY = 0,   // draws its next pause and moves on at once
  GLINT_PAUSE = 1,        // rests at the base opacity
  GLINT_BEGIN = 2,        // grows and brightens at the Begin speed
  GLINT_BEGIN_BLEND = 3,  // the last tenth of Begin: the spin blends to the Center speed
  GLINT_CENTER = 4,       // holds at the Center speed
  GLINT_END_BLEND = 5,    // the first tenth of End: the spin blends to the End speed
  GLINT_END = 6,          // shrinks and fades back at the End speed
};

struct SBleskGlint {
  int32_t state = GLINT_PICK_DELAY;
  zelmath::Mat4<float> localMatrix;
  zelmath::Mat4<float> worldMatrix;
  zelmath::Mat4<float> rotScaleMatrix;
  float time = 0.0f;
  float alpha = 0.0f;
  float alphaFrom = 0.0f;
  float alphaTo = 0.0f;
  float duration = 0.0f;
  float speedFrom = 0.0f;
  float speedTo = 0.0f;
  float scaleFrom = 0.0f;
  float scaleTo = 0.0f;
  float scale = 0.0f;
  float speed = 0.0f;
  float angle = 0.0f;
};

class CBlesk : public zelgame::CBaseGeometryObject {
 public:
  // A range of values: its single value or, when random, min + (max - min) r.
  struct SRange {
    float min = 0.0f;
    float max = 0.0f;
    int random = 0;
    float Draw() const;
  };

  CBlesk();
  ~CBlesk() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The glint model, the point model's points and the "Point", "Begin", "Center" and "End"
  // ranges; E_FAIL (logged) for what must be there, 0 (logged, no glints) when a model does not
  // load, else 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  // Every glint's state step and spin.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override { m_objectAlpha = alpha; }
  float GetAlpha() const override { return m_objectAlpha; }

 protected:
  void UpdateTempMatrix() override;

 public:
  const std::vector<SBleskGlint>& GetGlints() const { return m_glints; }
  std::vector<SBleskGlint>& Glints() { return m_glints; }
  const SRange& GetScaleRange() const { return m_scale; }
  const SRange& GetAlphaRange() const { return m_alpha; }
  const SRange& GetDelayRange() const { return m_delay; }
  float GetBaseScale() const { return m_baseScale; }
  float GetBaseAlpha() const { return m_baseAlpha; }
  int32_t GetBeginScaleMode() const { return m_beginScale; }
  int32_t GetEndScaleMode() const { return m_endScale; }

 private:
  void ResetDefaults();
  void Place(SBleskGlint& glint);
  void Spin(SBleskGlint& glint, float frameTime);
  void Step(SBleskGlint& glint, float frameTime);

  zelcore::CMesh m_model;
  std::vector<SBleskGlint> m_glints;
  SRange m_scale;
  SRange m_delay;
  SRange m_alpha;
  SRange m_beginTime;
  int32_t m_beginScale = 1;
  SRange m_centerTime;
  SRange m_endTime;
  int32_t m_endScale = 0;
  SRange m_beginSpeed;
  SRange m_centerSpeed;
  SRange m_endSpeed;
  float m_baseAlpha = 0.0f;
  float m_baseScale = 0.1f;
  float m_objectAlpha = 1.0f;
};
