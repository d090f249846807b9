// CROListopad: falling leaves, scene type "LISTOPAD". A fixed number of leaves drift across an
// area of 1024 by 768 world units (X across, Z up, about the object's origin) along straight
// lines, swinging like a pendulum and turning as they go. Each leaf enters at the edge it moves
// away from, lives as long as it needs to cross the area plus a margin, and then starts again.
// Up to 10 leaf models are shared by the leaves, each drawn once per leaf in that leaf's place.
//
// Priority 1 from construction: on device levels 1 and 2 the leaves neither move nor draw
// unless the scene raises the priority. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CStaticObject3D;
}

struct SListopadLeaf {
  zelgame::CStaticObject3D* Model = nullptr;
  zelmath::Vec3<float> Start;
  zelmath::Vec3<float> Velocity;
  zelmath::Vec3<float> Position;
  float SwingRadius = 0.0f;
  float SwingAngle = 0.0f;
  float TurnAngle = 0.0f;
  float Frequency = 0.0f;
  float Age = 0.0f;
  float Turn = 0.0f;
  float LifeTime = 0.0f;
  float Scale = 0.0f;
};

class CROListopad : public zelgame::CBaseGeometryObject {
 public:
  static constexpr int kMaxModels = 10;
  // More leaves than this are refused (the count is cut to it, with a warning).
  static constexpr int kMaxLeaves = 10000;

  CROListopad();
  ~CROListopad() override;
  CROListopad(const CROListopad&) = delete;
  CROListopad& operator=(const CROListopad&) = delete;

  // Every model's Load; 1.
  int Load(uint32_t flags) override;
  // Reads the settings and the models "M1" to "M10" (at least "M1"); 0, or E_FAIL when a model
  // fails to load or none is named.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the models and the leaves; 0.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // Every model shows Alpha x alpha.
  void SetAlpha(float alpha) override;
  // Passed to every model.
  void SetWorldMatrix3D(const Mat4& world) override;
  using zelgame::CBaseGeometryObject::SetLocationMatrix3D;
  // Kept as the offset of every leaf; the object's own location is not changed.
  void SetLocationMatrix3D(const Mat4& location) override;

  virtual void ResetLeaf(int index, bool randomAge);
  virtual void UpdateLeaves(float dt);
  virtual void RenderLeaves();

  int GetCountModels() const { return m_countModels; }
  int GetNum() const { return m_num; }
  int GetCountLeaves() const { return int(m_leaves.size()); }
  SListopadLeaf& GetLeaf(int index) { return m_leaves[size_t(index)]; }
  zelgame::CStaticObject3D* GetModel(int index) { return m_models[index].get(); }
  Vec3 GetVelocityA() const { return m_velocityA; }
  Vec3 GetVelocityB() const { return m_velocityB; }
  const Mat4& GetOffset() const { return m_offset; }

 private:
  int m_countModels = 0;
  float m_scaleMin = 0.7f;
  float m_addScale = 0.3f;
  float m_w = 1.0f, m_addW = 0.2f;  // read and kept; nothing uses them
  float m_margin = 50.0f;
  float m_r = 100.0f;
  float m_addR = 10.0f;
  float m_razmah = 0.9f;
  float m_rot3D = 0.0f;
  Vec3 m_velocityA{-10.0f, 0.0f, -100.0f};
  Vec3 m_velocityB{10.0f, 0.0f, -100.0f};
  int m_num = -1;
  std::unique_ptr<zelgame::CStaticObject3D> m_models[kMaxModels];
  Mat4 m_offset;
  std::vector<SListopadLeaf> m_leaves;
  float m_objectAlpha = 1.0f;
  float m_alpha = 1.0f;
  float m_vx = 0.0f, m_vy = -100.0f;
  float m_dAngle = 1.0f;
};
