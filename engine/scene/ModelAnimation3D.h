// zelgame::CModelAnimation3D: the scene object that shows frame animations of the model
// animation store. It takes instances of its own of the animations it needs, by name, keeps a
// play list (a queue of plays, the first of which is on show) and advances the first play on
// every update by the display times of its frames. A play runs once (holding its last frame
// for a while when asked), loops for a time, or loops until another play is queued; it can run
// backwards, start at a given frame and tween between frames, on the device through the render
// system's blending shader or in software into a mesh of its own. It draws the first play in
// every render variant of the render system and passes per-animation settings to the frame
// meshes. End callbacks: a forward once play calls it on entering the hold (none without a
// hold), a reverse one when it ends without a hold (none with one). Slots 139 to 199 follow the
// geometry object's, in this order; game classes derive from it. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "mesh/Mesh.h"
#include "render/RGBColor.h"
#include "scene/BaseGeometryObject.h"

namespace zelcore {
class CTexture;
}

namespace zelgame {

struct SInfoAnimModel;

// Called with the animation's name.
typedef void (*AnimationCallback)(const wchar_t* name);

enum E_STATE_ANIMATION : int32_t {
  STATE_ANIMATION_PLAY = 0,
  STATE_ANIMATION_PAUSE = 1,
  STATE_ANIMATION_STOP = 2,
};

// One play of the play list.
struct SInfoPlayAnimModel {
  std::wstring Name;        // empty when the name was not loaded
  int32_t Index = -1;       // place in the instance list; -1 when the name was not loaded
  int32_t LoopType = 0;     // 0 once, 1 loop for a time, 2 loop until another play is queued
  bool Reverse = false;
  int32_t Mode = -1;        // -1 ended or queued, 0 once, 1 hold, 2 loop for a time, 3 loop until queued
  int32_t Frame = -1;
  int32_t NextFrame = -1;    // the frame tweened towards; -1 when none
  float FrameTime = 0.0f;    // seconds in the current frame (in the hold: seconds held)
  float HoldTime = 0.0f;
  float LoopTime = 0.0f;
  float FrameDuration = 0.0f;
  float LoopElapsed = 0.0f;
  int32_t StartFrame = -1;   // -1: the first frame (the last when reverse)
  int32_t Blend = 0;
  zelcore::CMesh BlendMesh; // the software tween's mesh; empty when not needed
  AnimationCallback StartCallback = nullptr;
  AnimationCallback EndCallback = nullptr;
};

class CModelAnimation3D : public CBaseGeometryObject {
 public:
  typedef zelcore::SRGBColor SRGBColor;

  CModelAnimation3D();
  CModelAnimation3D(const CModelAnimation3D&) = delete;
  CModelAnimation3D& operator=(const CModelAnimation3D&) = delete;
  // Release(0).
  ~CModelAnimation3D() override;

  // ---- slots of the base ----
 protected:
  // The current frame's box, or the geometry object's zero box.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CBaseGeometryObject::Load;
  // Every frame mesh and blend mesh loaded again with the flags; 1.
  int Load(uint32_t flags) override;
  // The first play, through BindTransform; 0.
  HRESULT Render() override;
  // Advances the play list; 0. The performance gate is not consulted.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // Stops, clears the list and gives every instance back with the flag; 0.
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // The first play's animation and its blend mesh.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  // State 2; the list stays, so the last frame shown is still drawn.
  void Stop(int mode) override;
  void Pause() override;
  void UnPause() override;
  // Whether the current frame's world box overlaps the rectangle (touching counts).
  int InRect(zelmath::Rect2<float> rect) override;
  // Smoothing 0 for every loaded animation when set, 4 when cleared.
  void SetRender2D(int render2D) override;
  int GetRender2D() const override;

  // ---- slots 139 to 199 ----
 protected:
  virtual int FindFreeAnimation();
  // 1 while the play goes on, 0 when it has ended.
  virtual int UpdatePlayAnimation(SInfoPlayAnimModel& entry, float& frameTime);
  virtual void RenderAnimation(SInfoPlayAnimModel& entry);
  virtual void InitPlayAnimation(SInfoPlayAnimModel& entry);
  virtual void DeletePlayAnimation(SInfoPlayAnimModel& entry);
  virtual void PlayAnim(SInfoPlayAnimModel& entry, bool clear);
  virtual int GetNextCadrAnim(SInfoPlayAnimModel& entry);
  virtual void UpdateBlendMesh(SInfoPlayAnimModel& entry);
  virtual void RenderAnimationAsOverlay(SInfoPlayAnimModel& entry, float alpha);
  virtual void RenderAnimationAsOverlay(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour);
  virtual void RenderAnimationAsOverlayZ(SInfoPlayAnimModel& entry, float alpha);
  virtual void RenderAnimationAsOverlayZ(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour);
  virtual void RenderAnimationShadow(SInfoPlayAnimModel& entry, float alpha);
  virtual void RenderAnimationShadow(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour);
  virtual void RenderAnimationColor(SInfoPlayAnimModel& entry, const SRGBColor& colour);
  virtual void RenderAnimationColor(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour);
  virtual void RenderAnimationTruncateTexture(SInfoPlayAnimModel& entry);
  virtual void RenderAnimationTruncateDiffuse(SInfoPlayAnimModel& entry);
  virtual void BindTransform();

 public:
  virtual void RenderAsOverlay(float alpha);
  virtual void RenderAsOverlay(float alpha, const SRGBColor& colour);
  virtual void RenderAsOverlayZ(float alpha);
  virtual void RenderAsOverlayZ(float alpha, const SRGBColor& colour);
  // Drawn with the draw matrix moved by (dx, -0.25, dz), which is put back afterwards.
  virtual void RenderShadow(float dx, float dz, float alpha);
  virtual void RenderShadow(float dx, float dz, float alpha, const SRGBColor& colour);
  virtual void RenderColor(const SRGBColor& colour);
  virtual void RenderColor(float alpha, const SRGBColor& colour);
  virtual void RenderTruncateTexture();
  virtual void RenderTruncateDiffuse();
  // An instance of the named animation of the store: 1, or 0 (logged).
  virtual int LoadAnimation(const wchar_t* name, uint32_t flags);
  // 0 when the name is not loaded; else 1, the instance given back now or when the last play
  // that shows it ends.
  virtual int DeleteAnimation(const wchar_t* name, int releaseFlag);
  // Starts the first play over (restart 0, or one play), or moves to the next play. 0 for an
  // empty list.
  virtual int Play(int restart);
  // The play family: clear drops the list first (as does a stopped state); t is the hold time
  // of a once play and the loop time of a loop (0 or less: until another play is queued). 1.
  virtual int Play(const wchar_t* name, bool clear, bool reverse, float hold, AnimationCallback start,
                   AnimationCallback end);
  virtual int PlayCadr(const wchar_t* name, int cadr, bool clear, bool reverse, float hold,
                       AnimationCallback start, AnimationCallback end);
  virtual int PlayLoop(const wchar_t* name, bool clear, bool reverse, float time, AnimationCallback start,
                       AnimationCallback end);
  virtual int PlayCadrLoop(const wchar_t* name, int cadr, bool clear, bool reverse, float time,
                           AnimationCallback start, AnimationCallback end);
  virtual int PlayBlend(const wchar_t* name, bool clear, bool reverse, float hold, AnimationCallback start,
                        AnimationCallback end);
  virtual int PlayBlendCadr(const wchar_t* name, int cadr, bool clear, bool reverse, float hold,
                            AnimationCallback start, AnimationCallback end);
  virtual int PlayBlendLoop(const wchar_t* name, bool clear, bool reverse, float time, AnimationCallback start,
                            AnimationCallback end);
  virtual int PlayBlendCadrLoop(const wchar_t* name, int cadr, bool clear, bool reverse, float time,
                                AnimationCallback start, AnimationCallback end);
  virtual int IsState();
  // The first and the last play's names ("" for an empty list).
  virtual const wchar_t* GetTempAnimation();
  virtual const wchar_t* GetEndAnimation();
  // The first play's frame; -1 for an empty list.
  virtual int GetTempAnimationCadr();
  // -1 when the name is not loaded.
  virtual int GetCountCadr(const wchar_t* name);
  virtual int GetCountPlayListAnimation();
  // State 2 and an empty list.
  virtual void Clear();
  // Settings and queries by name; a name not loaded (or without frames) changes nothing and
  // answers 1.0, -1, 1, false, the identity and the zero box.
  virtual void SetAlpha(const wchar_t* name, float alpha);
  virtual float GetAlpha(const wchar_t* name);
  virtual int GetRenderSettings(const wchar_t* name);
  virtual void SetRenderSettings(const wchar_t* name, int id);
  virtual void SetTypeSmooth(const wchar_t* name, uint32_t type);
  virtual void SetAllTypeSmooth(uint32_t type);
  virtual uint32_t GetTypeSmooth(const wchar_t* name);
  virtual void SetTextureClamp(const wchar_t* name, bool clamp);
  virtual void SetAllTextureClamp(bool clamp);
  virtual bool GetTextureClamp(const wchar_t* name);
  // world non-zero: transformed by the temp matrix.
  virtual zelmath::AABBox3<float> GetAABBox(const wchar_t* name, int world);
  virtual Mat4 GetTransformFirstMesh(const wchar_t* name);
  virtual void SetTexture(const wchar_t* name, int subMesh, zelcore::CTexture texture);
  // New frame times for every frame of every loaded animation, from the next frame change.
  virtual void UpdateAnimationByNewValues(float minTime, float maxTime);

  using CBaseGeometryObject::GetAABBox;

 protected:
  // The instance a play shows; null for index -1 or an empty place.
  SInfoAnimModel* InstanceOf(const SInfoPlayAnimModel& entry) const;
  // The instance of a loaded name; null when not loaded.
  SInfoAnimModel* InstanceOf(const wchar_t* name) const;
  // The display time of a frame: fixed, or drawn between its bounds.
  static float FrameDuration(const SInfoAnimModel& instance, int cadr);
  // Steps the play's frames through dt, wrapping at both ends; false when a step found no frame.
  bool StepWrapped(SInfoPlayAnimModel& entry, SInfoAnimModel& instance, float dt);
  // Gives the instance back to the store; an instance the store refuses is freed here.
  void GiveBack(SInfoAnimModel*& instance, int releaseFlag);
  // Drops the first play (DeletePlayAnimation, its blend mesh freed) and starts the next.
  void NextPlay();
  int AddPlay(const wchar_t* name, int cadr, bool clear, bool reverse, float time, bool loop, bool blend,
              AnimationCallback start, AnimationCallback end);
  // The render system when the first play should be drawn (visible, a render system, a play),
  // with the draw matrix bound; else null.
  zelcore::CBaseRenderSystem* Drawing();
  // Draws the play: nothing, the tween, or `plain` with the mesh to draw.
  template <typename F>
  void DrawEntry(SInfoPlayAnimModel& entry, F plain);

  std::map<std::wstring, int32_t> m_animations;
  std::vector<SInfoAnimModel*> m_instances;
  std::vector<SInfoPlayAnimModel> m_playList;
  int32_t m_state = STATE_ANIMATION_STOP;
  // Counts the changes of the play list, so that a step can tell when a callback changed it.
  uint64_t m_listChanges = 0;
};

}  // namespace zelgame
