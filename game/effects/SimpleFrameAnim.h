// CSimpleFrameAnim: scene type "FRAME_ANIM". A flip-book of separate models (the frames) with
// an optional picking surface per frame (the hit frames), stepped by a time from 0 to 1 in one
// of its play modes: once forward or backward, looping forward or backward, and ping-pong. It
// loads from a scene's Properties, from an animation file of its own, or from one entry of an
// object list file. The jellyfish owns one as its body. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Texture.h"
#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"

class CSimpleFrameAnim : public zelgame::CBaseGeometryObject {
 public:
  enum EPlayState : int32_t {
    kStopped = 0,
    kOnce = 1,
    kOnceBack = 2,
    kLoop = 3,
    kPingPong = 4,
    kLoopBack = 5,
  };

  CSimpleFrameAnim();
  ~CSimpleFrameAnim() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The frames ("Frames" or a template), the start mode, speed, Smooth and Overlay; then the
  // resources. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  // Rewinds to time 0 in the start mode.
  void Stop(int mode) override;
  int GetModelsNames(zel_string* names, int count) override;

  // The own temp matrix, then every frame's world matrix.
  void UpdateTempMatrix() override;
  void SetPosition3D(const Vec3& position) override;
  void SetPositionX3D(float x) override;
  void SetDirection3D(const Vec3& direction) override;
  void SetUp3D(const Vec3& up) override;
  void SetRender2D(int render2D) override;
  Vec3 GetPosition3D() const override;
  // X and Z of each frame's base scale times `scale`.
  void SetScale(const Vec3& scale) override;
  using zelgame::CBaseGeometryObject::SetScale;
  Vec3 GetScale() const override;

  virtual int GetPlayState();
  virtual void PlayFromCurrent();
  virtual void SetLoop();
  virtual void SetLoopBack();
  virtual void Play();
  virtual void PlayBack();
  virtual void PlayLoop();
  virtual void PlayLoopBack();
  virtual void PlayLoopUpDown();
  virtual void StopAt(int where);
  virtual void StopAtStart();
  virtual void StopAtEnd();
  virtual void SetScaleFactor(float factor);
  virtual void SetFactorSpeed(float speed);
  // Whether the current frame's hit frame lies under the point.
  virtual bool PickHitFrame(const Vec3& point);
  // An animation file (root "Animation": "Frames" and "hitFrames"); logged when unreadable.
  virtual void LoadFromFile(const wchar_t* file, uint32_t flags);
  // The FRAME_ANIM entry of that name of an object list file; false (logged) when missing.
  virtual bool LoadFromSceneFile(const wchar_t* file, const wchar_t* name, uint32_t flags);
  virtual void LoadFrames(zelgame::TiXmlElement* frames, uint32_t flags);
  virtual void Clear();
  // The current frame with the shared frame texture of that name (its own texture when the
  // entry holds none).
  virtual void RenderWithTexture(const wchar_t* name);
  virtual void RenderFrameEx(int a, int b, int c, int d, int e);
  // A copy of the model, base scale (1, 1, 1) or, for a mirrored model, (-1, 1, 1).
  virtual void AddFrame(zelgame::CStaticObject3D* model);
  virtual void AddHitFrame(zelgame::CTriangleObject3D* model);
  virtual void ClearFrames();
  virtual void ClearHitFrames();
  virtual float GetOverlay();
  // Taken only within 0..1.
  virtual void SetOverlay(float overlay);

  float GetTime() const { return m_time; }
  void SetTime(float time) { m_time = time; }
  int32_t GetCurrentFrame() const { return m_currentFrame; }
  int32_t GetStartMode() const { return m_startMode; }
  int32_t GetPingPongDirection() const { return m_direction; }
  void SetPingPongDirection(int32_t direction) { m_direction = direction; }
  float GetSpeed() const { return m_speed; }
  size_t GetFrameCount() const { return m_frames.size(); }
  size_t GetHitFrameCount() const { return m_hitFrames.size(); }
  zelgame::CStaticObject3D* GetFrame(size_t index) const {
    return index < m_frames.size() ? m_frames[index].get() : nullptr;
  }
  // The frame textures every frame animation shares, by name.
  static std::map<std::wstring, zelcore::CTexture>& FrameTextures();

 private:
  zelgame::CStaticObject3D* Current() const;
  void AppendFrame(std::unique_ptr<zelgame::CStaticObject3D> frame, bool flipX);

  int32_t m_playState = kStopped;
  int32_t m_startMode = -1;
  float m_overlay = 0.0f;
  std::vector<std::unique_ptr<zelgame::CStaticObject3D>> m_frames;
  std::vector<std::unique_ptr<zelgame::CTriangleObject3D>> m_hitFrames;
  std::vector<Vec3> m_baseScales;
  float m_time = 0.0f;
  float m_speed = 0.66f;
  int32_t m_currentFrame = 0;
  int32_t m_direction = 1;
};
