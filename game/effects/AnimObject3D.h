// CAnimObject3D: scene type "ANIMATION3D". Places one animation of an animation set file from
// "Data/Animation/" where a named model of the scene's model file sits, and plays it once or in
// a loop, plain or blended. Everything else is forwarded to the animation object it owns; an
// object without one draws and updates nothing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "scene/BaseGeometryObject.h"
#include "scene/ModelAnimation3D.h"

class CAnimObject3D : public zelgame::CBaseGeometryObject {
 public:
  CAnimObject3D();
  // Release(0).
  ~CAnimObject3D() override;

 protected:
  // The animation's world box; the base's (all zero) without an animation.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads "NameModel", "FileName" (only when `path` is empty), "Blend", "Infinity",
  // "NameAnimXml" and "NameAnim"; loads the set, makes the animation, places it by the model
  // file's transform of "NameModel" and starts it. E_FAIL without "NameModel" or "NameAnimXml",
  // for a set that does not load and (logged) an animation that does not load; 0 without
  // "NameAnim", with no animation made.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Forgets the settings and deletes the animation; the base's result.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  // 1 without an animation.
  float GetAlpha() const override;
  // Mode 1 stops the animation; mode 0 only a once animation.
  void Stop(int mode) override;
  void SetRender2D(int render2D) override;

 protected:
  // The base's rebuild, then this object's temp matrix as the animation's world matrix.
  void UpdateTempMatrix() override;

 public:
  virtual void RenderAsOverlay(float alpha);
  // Loop or once, plain or blended, as loaded.
  virtual void StartAnimation();
  virtual void Play();
  virtual void PlayLoop();
  virtual void PlayBlend();
  virtual void PlayBlendLoop();
  virtual void SetRenderSettings(const wchar_t* name, int id);
  // The animation's state; 0 without an animation.
  virtual int IsState();

  int32_t GetInfinity() const { return m_infinity; }
  int32_t GetBlend() const { return m_blend; }
  const std::wstring& GetAnimationName() const { return m_animationName; }
  zelgame::CModelAnimation3D* GetAnimation() { return m_animation.get(); }
  const Mat4& GetModelTransform() const { return m_modelTransform; }

 private:
  // Adds an entry that names no animation, so a once play ends on an empty entry.
  void QueueEmpty(bool blend);

  int32_t m_infinity = 1;
  int32_t m_blend = 0;
  std::wstring m_animationName;
  Mat4 m_modelTransform;
  std::unique_ptr<zelgame::CModelAnimation3D> m_animation;
};
