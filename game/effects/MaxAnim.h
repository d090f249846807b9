// CMaxAnim: the scene object that plays an animation exported from a 3D package on one static
// model (scene type "MAX_ANIM"). For now the object's frame: the model it animates, its state
// machine (2 playing once, 4 looping, 5 finished, the state after construction), its clock with
// the speed factor, and drawing. The animation files are not read yet: LoadAnimation answers 0,
// so an object has no frames and its model keeps its own pose. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CStaticObject3D;
}

class CMaxAnim : public zelgame::CBaseGeometryObject {
 public:
  enum EState : int32_t { STATE_PLAY_ONCE = 2, STATE_LOOP = 4, STATE_FINISHED = 5 };

  CMaxAnim();
  // Release(0).
  ~CMaxAnim() override;

  // The animation description of the node: 0, the files are not read yet.
  int LoadAnimation(const wchar_t* file, const wchar_t* node);
  // A copy of the model (drawn in 3D) becomes the animated model; null is ignored. The caller
  // keeps the argument.
  void SetModel(const zelgame::CStaticObject3D* model);
  void SetAlwaysVisible(bool visible) { m_alwaysVisible = visible ? 1 : 0; }
  virtual float GetSpeed() const { return m_speed; }
  // Negative speeds are ignored.
  virtual void SetSpeed(float speed);
  // Once from the start, or looping; the first frame is applied at once.
  void Play();
  void PlayLoop();
  using zelgame::CBaseGeometryObject::Stop;
  // Finished; with AlwaysVisible the first frame is applied first and stays drawn.
  void Stop();
  bool IsPlaying() const { return m_state != STATE_FINISHED; }
  int32_t GetState() const { return m_state; }
  float GetTime() const { return m_time; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }

  using zelgame::CBaseGeometryObject::Load;
  // The model's; 1 without a model.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  // The model, unless finished without AlwaysVisible or the priority stops the object; 0.
  HRESULT Render() override;
  // Advances the clock by Speed x seconds: playing once ends finished, looping wraps; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the model; 0.
  HRESULT Release(int mode) override;
  // The model's alpha becomes the frame's alpha times this one.
  void SetAlpha(float alpha) override;
  void SetRender2D(int render2D) override;

 protected:
  // The geometry's rebuild, then the model drawn in this object's space.
  void UpdateTempMatrix() override;

 private:
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  int32_t m_frameCount = 0;
  float m_alpha = 1.0f;
  float m_frameAlpha = 1.0f;
  float m_time = 0.0f;
  float m_duration = 1.0f;
  int32_t m_state = STATE_FINISHED;
  int32_t m_alwaysVisible = 0;
  float m_speed = 1.0f;
};
