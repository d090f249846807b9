// CMaxAnim: the scene object that plays an animation exported from a 3D package on one static
// model (scene type "MAX_ANIM"). Per frame the animation holds a position, a direction, an up
// vector, a scale, an alpha, a texture offset and, optionally, moved vertices of the model's
// first sub-mesh. The frames come from a key file ("FILE.NODE.anim", found in the animation
// folders) or from the exporter's description (root "MaxAnimation"), whose controller curves are
// sampled into the frames while loading. The update blends two neighbouring frames onto the
// model; the state machine is 2 playing once, 4 looping, 5 finished (also after construction and
// Stop). Main thread only.
//
// Bad files fail the load with a line in the log, never sizing anything from a count the bytes
// cannot hold; a pose never reads past the last frame, and vertex data that does not match the
// model's first sub-mesh is not written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/MaxAnimKeys.h"
#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CStaticObject3D;
}

// One sampled frame, in the object's own space.
struct SMaxAnimFrame {
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> direction;
  zelmath::Vec3<float> up;
  zelmath::Vec3<float> scale;
  float alpha = 0.0f;
  // One position a vertex of the model's first sub-mesh, or empty.
  std::vector<zelmath::Vec3<float>> vertices;
  float u = 0.0f;
  float v = 0.0f;
};

class CMaxAnim : public zelgame::CBaseGeometryObject {
 public:
  enum EState : int32_t { STATE_PLAY_ONCE = 2, STATE_LOOP = 4, STATE_FINISHED = 5 };

  CMaxAnim();
  // Release(0).
  ~CMaxAnim() override;

  // The frames of `node` from the key file "FILE.NODE.anim" (FILE cut at its first '.'), else
  // from the description `file`. Non-zero on success; 0 (logged) for an empty name, a bad file
  // or a missing description. A description without the root or the node loads no frames.
  int LoadAnimation(const wchar_t* file, const wchar_t* node);
  // A copy of the model (drawn in 3D) becomes the animated model; null is ignored. The caller
  // keeps the argument.
  void SetModel(const zelgame::CStaticObject3D* model);
  void SetAlwaysVisible(bool visible) { m_alwaysVisible = visible ? 1 : 0; }
  virtual float GetSpeed() const { return m_speed; }
  // Negative speeds are ignored.
  virtual void SetSpeed(float speed);
  // The model's truncated-texture drawing, unless finished without AlwaysVisible.
  virtual void RenderTruncateTexture();
  // Once from the start, or looping; the first frame is applied at once.
  void Play();
  void PlayLoop();
  using zelgame::CBaseGeometryObject::Stop;
  // Finished; with AlwaysVisible the first frame is applied first and stays drawn.
  void Stop();
  bool IsPlaying() const { return m_state != STATE_FINISHED; }
  int32_t GetState() const { return m_state; }
  float GetTime() const { return m_time; }
  float GetDuration() const { return m_duration; }
  int32_t GetFrameRate() const { return m_frameRate; }
  int32_t GetTicksPerFrame() const { return m_ticksPerFrame; }
  const std::vector<SMaxAnimFrame>& GetFrames() const;
  bool IsTextureOffsetAnimated() const { return m_textureOffsetAnimated != 0; }
  bool AreVerticesAnimated() const { return m_verticesAnimated != 0; }
  float GetFrameAlpha() const { return m_frameAlpha; }
  float GetOffsetU() const { return m_offsetU; }
  float GetOffsetV() const { return m_offsetV; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }
  // A new animation of the same load, finished, with its own clock, place and copy of the
  // model: the frames are shared with this one, and so is the model's mesh unless the vertices
  // are animated (then the copy poses vertex buffers of its own). Null when out of memory.
  std::unique_ptr<CMaxAnim> Instance() const;

  zelmath::AABBox3<float> GetAABBoxPr() override;
  // The model's; 1 without a model.
  int Load(uint32_t flags) override;
  // Reads NameModel, FileModel and the Anim element; 0, or E_FAIL when the animation does not
  // load.
  HRESULT Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  using zelgame::CBaseGeometryObject::Load;
  // The model, unless finished without AlwaysVisible or the priority stops the object; 0.
  HRESULT Render() override;
  // Advances the clock by Speed x seconds (playing once ends finished, looping wraps) and poses
  // the model with the blend of the two frames around the time; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Deletes the model, the frames and the keys; 0.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // The model's alpha becomes the frame's alpha times this one.
  void SetAlpha(float alpha) override;
  int InRect(zelmath::Rect2<float> rect) override;
  zelmath::AABBox3<float> GetAABBox(int space) override;
  void SetRender2D(int render2D) override;

 protected:
  // The geometry's rebuild, then the model drawn in this object's space.
  void UpdateTempMatrix() override;

 private:
  // The four kinds of kept controller keys.
  enum EKeyKind { KEYS_VISIBILITY, KEYS_SCALE, KEYS_U, KEYS_V, KEY_KINDS };

  void ClearAnimation();
  // The frames for loading: a block this object alone holds (a shared one is copied first).
  std::vector<SMaxAnimFrame>& EditFrames();
  bool LoadAnimFile(const std::wstring& name);
  // false when the node's samples cannot be read (logged).
  bool LoadNode(const zelxml::TiXmlElement* node, bool main);
  void LoadController(const zelxml::TiXmlElement* controller);
  // The controller's keys of `element` ("Key" or "K") in document order, at most `count`; a
  // key without `t` or with too few numbers in `v` takes no key.
  std::vector<SMaxAnimKey> ReadKeys(const zelxml::TiXmlElement* keys, const char* element, EKeyKind kind,
                                    const wchar_t* warning, int line);
  void LoadVertexKeys(const zelxml::TiXmlElement* controller);
  void SampleKeys();
  // Writes the blended vertex positions of frames i and i+1 into the model's first sub-mesh.
  void PoseVertices(size_t i, float t);

  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  int32_t m_frameRate = 30;
  int32_t m_ticksPerFrame = 160;
  // Shared by the instances of one load and never changed once loaded; null without frames.
  std::shared_ptr<std::vector<SMaxAnimFrame>> m_frames;
  float m_alpha = 1.0f;
  float m_frameAlpha = 1.0f;
  std::vector<SMaxAnimKey> m_keys[KEY_KINDS];
  int32_t m_textureOffsetAnimated = 0;
  int32_t m_verticesAnimated = 0;
  float m_offsetU = 0.0f;
  float m_offsetV = 0.0f;
  float m_time = 0.0f;
  float m_duration = 1.0f;
  int32_t m_state = STATE_FINISHED;
  int32_t m_alwaysVisible = 0;
  int32_t m_overlayWithNormal = 0;
  float m_overlayAlpha = 0.0f;
  float m_speed = 1.0f;
  int32_t m_rotate = 1;
  // The vertex data was found not to fit the model's first sub-mesh (said once).
  bool m_vertexMismatchLogged = false;
};
