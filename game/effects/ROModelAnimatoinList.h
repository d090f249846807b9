// CROModelAnimatoinList: scene type "MODEL_ANIMATOIN_LIST". A still model that, at random
// intervals, gives way to one of up to 10 named frame animations, picked at random and played
// once; then the still model comes back. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "scene/BaseGeometryObject.h"
#include "scene/ModelAnimation3D.h"
#include "scene/StaticObject3D.h"

class CROModelAnimatoinList : public zelgame::CBaseGeometryObject {
 public:
  static const int kMaxAnimations = 10;

  CROModelAnimatoinList();
  ~CROModelAnimatoinList() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads "Smooth", the "Pos", "Model" and "Anim" children (10 at most; more are ignored with a
  // warning). 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  int InRect(zelmath::Rect2<float> rect) override;
  int GetModelsNames(zel_string* names, int count) override;
  void SetAlpha(float alpha) override;
  // Mode 2 freezes the object for good; other modes do nothing.
  void Stop(int mode) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  float GetWait() const { return m_wait; }
  int32_t GetCurrent() const { return m_current; }
  int32_t GetAnimationCount() const { return m_count; }
  bool IsStopped() const { return m_stopped != 0; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }
  zelgame::CModelAnimation3D* GetAnimation(int slot) const {
    return slot >= 0 && slot < kMaxAnimations ? m_animations[size_t(slot)].get() : nullptr;
  }

 private:
  // The still model or the current animation; null when that slot is empty.
  zelgame::CBaseObject* Shown() const;
  // Draws the next wait and starts a random animation.
  void StartRandom();

  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  float m_wait = 0.0f;
  float m_t1 = 1.0f;
  float m_t2 = 2.0f;
  int32_t m_count = 0;
  std::array<std::unique_ptr<zelgame::CModelAnimation3D>, kMaxAnimations> m_animations;
  std::array<std::wstring, kMaxAnimations> m_names;
  int32_t m_current = -1;
  int32_t m_click = 0;
  int32_t m_flagged = 0;
  int32_t m_stopped = 0;
};
