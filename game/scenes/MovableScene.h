// CMovableScene: the base of every scene of the game. A scene is a flat set of named scene
// objects loaded from its scene file, its "_anim" objects file and its "_sound" file, drawn in
// the order of a render list, placed through one world matrix that the player pans by dragging
// and that the world map zooms, decorated by animation groups that replay effects at random
// intervals, and accompanied by looping ambient sounds. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Vec3.h"
#include "scene/BaseObject.h"
#include "scene/FabrikObject.h"

namespace zelgame {
class CBaseObject;
class CBaseGeometryObject;
class CMouseCursor;
class CTriangleObject3D;
}  // namespace zelgame

class CMovableScene {
 public:
  typedef zelmath::Mat4<float> Mat4;
  typedef zelmath::Vec3<float> Vec3;

  // The registry of the scene object types that the objects files name.
  typedef zelgame::CFabrikObject<zelgame::CBaseObject> ObjectTypes;
  // The cursor's position in the world, for the drag (tests set it; by default the cursor's).
  typedef std::function<Vec3(zelgame::CMouseCursor*)> CursorPosition;

  struct SRenderEntry {
    std::wstring name;
    bool customRender = false;
  };
  struct SView {
    Mat4 lowerLimits;
    Mat4 upperLimits;
    Mat4 dragStart;
    Mat4 world;
    Mat4 dragOffset;
    Vec3 dragStartPoint;
    Vec3 lastCursorPoint;
    bool dragging = false;
    float dragDistance = 0.0f;
  };
  struct SAnimationEntry {
    zelgame::CBaseObject* object = nullptr;
    std::wstring name;
    std::wstring type;
    float time1 = 0.0f;
    float time2 = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool triggered = false;
  };
  struct SAnimationGroup {
    std::wstring name;
    float elapsed = 0.0f;
    float period = 0.0f;
    std::vector<SAnimationEntry> entries;
    bool enabled = true;
  };

  CMovableScene();
  virtual ~CMovableScene();
  CMovableScene(const CMovableScene&) = delete;
  CMovableScene& operator=(const CMovableScene&) = delete;

  // The scene object types of the objects files (not owned); until one is set, or with null,
  // the game controller's registry (none without a controller).
  static void SetObjectTypes(const ObjectTypes* types);
  static void SetCursorPosition(CursorPosition position);
  // Whether the current player has completed the tutorial (false without a player).
  static bool TutorialCompleted();
  // What the animation groups do to the objects they replay that the scene does not drive itself:
  // stop and start again, stop until the group fires, play in a loop. The types set them when
  // they register; until then the groups leave the objects as they are. Particle effects and
  // exported animations (CMaxAnim) are driven directly.
  typedef std::function<void(zelgame::CBaseObject*, const std::wstring& type)> EffectControl;
  static void SetEffectControls(EffectControl replay, EffectControl wait, EffectControl loop);
  // An object of the type from the registry; null for an unknown type or without a registry.
  static zelgame::CBaseObject* CreateObject(const std::wstring& type);
  static void WaitEffect(zelgame::CBaseObject* object, const std::wstring& type);
  static void LoopEffect(zelgame::CBaseObject* object, const std::wstring& type);

  virtual bool LoadObjects(const std::wstring& path, const std::wstring& modelFile);
  // A "PARTICLE_EFFECT" of the objects file, made here rather than by the registry: with
  // "fPosT" loaded from "Path" (at the model's transform when fPosT is non-zero) with priority
  // 4, else by its own Load from the properties. Null when that Load fails (logged).
  static zelgame::CBaseObject* LoadSceneEffect(zelxml::TiXmlElement* properties, const std::wstring& name,
                                               const std::wstring& modelFile);
  virtual bool LoadAmbientSounds(const std::wstring& path);
  virtual void UpdateMouseScroll(float dt, zelgame::CMouseCursor* cursor);
  virtual zelgame::CBaseObject* GetObject(const std::wstring& name);
  virtual void RemoveFromRenderList(const std::wstring& name);
  virtual void SetCustomRender(const std::wstring& name);
  virtual void RenderObject(zelgame::CBaseObject* object, const std::wstring& name);
  virtual void SetWorldTransform(float zoom, const Vec3& pivot);
  virtual void Update(float dt, zelgame::CMouseCursor* cursor);
  virtual void UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor);
  virtual void Render();
  virtual bool InitFromProgress();
  virtual bool ReInitChangeFov();
  virtual bool LoadScene(const std::wstring& path, uint32_t flags);
  virtual bool UnLoadObjects();
  virtual void OnEnter();
  virtual void OnLeave();
  virtual void SetName(const std::wstring& name);
  virtual void SetId(int32_t id);
  virtual void DebugCommand(const std::vector<std::wstring>& words);
  virtual bool IsLocked() const;
  virtual void SetLocked(bool locked);
  virtual void UpdateFromProgress();
  virtual void ApplyWorldTransform();
  virtual void PlayAmbientSounds();
  virtual void StopAmbientSounds();
  virtual void SetAmbientVolume(float volume);
  virtual zelgame::CTriangleObject3D* GetRenderObject(const std::wstring& name);
  virtual void UpdateZoom(float dt);

  // The group's enabled flag; the entries' objects are shown or hidden with it.
  static void EnableGroup(SAnimationGroup& group, bool enabled);
  static void UpdateGroup(SAnimationGroup& group, float dt);
  static void UpdateEntry(SAnimationEntry& entry, float dt);
  // The two-finger zoom of the pan update: the zoom grows by delta within the zoom limits and
  // the offset keeps the world point in place (not clamped).
  void GestureZoom(float delta, const Vec3& point);
  // The cursor's world position for the drag: the hook's answer when one is set, else the
  // cursor's own (GetPosition3D).
  static Vec3 CursorWorldPosition(zelgame::CMouseCursor* cursor);
  // The drag of the pan update with the cursor's world position and the left button's state.
  void DragStep(const Vec3& point, bool pressed, bool held);

  int32_t GetId() const { return m_id; }
  const std::wstring& GetName() const { return m_name; }
  const SView& GetView() const { return m_view; }
  SView& View() { return m_view; }
  const std::map<int32_t, SRenderEntry>& GetRenderList() const { return m_renderList; }
  const std::vector<SAnimationGroup>& GetGroups() const { return m_groups; }
  std::vector<SAnimationGroup>& Groups() { return m_groups; }
  const std::vector<std::wstring>& GetAmbientSounds() const { return m_ambientSounds; }
  const std::map<std::wstring, zelgame::CBaseObject*>& GetObjects() const { return m_objects; }
  float GetViewWidth() const { return m_viewWidth; }
  float GetViewHeight() const { return m_viewHeight; }
  void SetViewSize(float width, float height) {
    m_viewWidth = width;
    m_viewHeight = height;
  }
  // Narrows the stored scroll limits by half the view and collapses an axis under 3.0.
  void NarrowScrollLimits();
  void WidenScrollLimits();
  bool IsScrollingDisabled() const { return m_scrollingDisabled; }
  void SetScrollingDisabled(bool disabled) { m_scrollingDisabled = disabled; }

  // The objects file and sound file paths of a scene file path.
  static std::wstring DerivedPath(const std::wstring& path, const wchar_t* suffix);

 protected:
  void TakeViewSize();

  std::map<std::wstring, zelgame::CBaseObject*> m_objects;
  std::map<int32_t, SRenderEntry> m_renderList;
  std::map<std::wstring, zelgame::CTriangleObject3D*> m_pickAreas;
  SView m_view;
  std::vector<std::wstring> m_ambientSounds;
  float m_viewWidth = 0.0f;
  float m_viewHeight = 0.0f;
  bool m_scrollingDisabled = false;
  bool m_gestureZoomDisabled = false;
  int32_t m_id = -1;
  std::wstring m_name;
  bool m_locked = false;
  std::vector<SAnimationGroup> m_groups;
  float m_zoomStart = 1.0f;
  float m_zoomTarget = -1.0f;
  float m_zoomProgress = 0.0f;
  Vec3 m_zoomPivot;
};
