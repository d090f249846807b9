// zelgame::CGUIBaseObject: the base of every GUI element and window. It adds to the geometry
// object an owned tree of children, the state flags enable, active, down and focus, one command
// name and one multicast event for each GUI event kind, three event sounds, an alpha multiplied
// down the tree, the defaults handed to the controls created inside it (model file, trigger
// file, text group) and two screen-anchoring values. Every frame its Update walks the children
// first, combines what they report with its own bits and dispatches the word to its handlers,
// which play the event's sound, call the command bound to it by name and raise its event.
//
// Elements of one tree give their positions in the root's frame: anchoring makes each child's
// support point its parent's position, and a child's world matrix is its parent's temp matrix.
//
// Structural changes from inside an Update walk (releasing, reloading or deleting an element or
// its tree, adding children) must go through RunAfterUpdate: they are queued and done when the
// outermost GUI Update returns, so no walk meets a freed element. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDll.h"
#include "core/AABBox3.h"
#include "core/Vec2.h"
#include "core/Rect2.h"
#include "scene/BaseGeometryObject.h"

namespace zelsound {
class CSound;
}

namespace zelgame {

class CMouseCursor;
class CBaseTriggerObject;
class CTriggerMouse3D;

// The GUI event word's bits.
enum : uint32_t {
  GUI_EVENT_MOUSE_MOVE = 0x1,
  GUI_EVENT_MOUSE_CLICK = 0x2,
  GUI_EVENT_MOUSE_PRESSED = 0x4,
  GUI_EVENT_MOUSE_PRESSED_TIME = 0x8,
  GUI_EVENT_MOUSE_UP = 0x10,
  GUI_EVENT_MOUSE_DBCLICK = 0x20,
  GUI_EVENT_FOCUS = 0x40,
  GUI_EVENT_NO_FOCUS = 0x80,
  GUI_EVENT_SEL_CHANGE = 0x100,
  GUI_EVENT_BUT_DELETE = 0x200,
  GUI_EVENT_MOUSE_CLICK_NO_CLIENT = 0x400,
  GUI_EVENT_MOUSE_CLICK_DISABLE = 0x800,
  GUI_EVENT_MOUSE_RUP = 0x1000,
  GUI_EVENT_CHECK_CHANGE = 0x2000,
  GUI_EVENT_CHILD_TOOK = 0x1000000,
};

// The entries of the command and event table, in order.
enum EGUIEventEntry : int {
  GUI_ENTRY_MOUSE_MOVE,
  GUI_ENTRY_MOUSE_CLICK,
  GUI_ENTRY_MOUSE_UP,
  GUI_ENTRY_MOUSE_PRESSED,
  GUI_ENTRY_MOUSE_PRESSED_TIME,
  GUI_ENTRY_MOUSE_DBCLICK,
  GUI_ENTRY_MOUSE_CLICK_NO_CLIENT,
  GUI_ENTRY_NO_FOCUS,
  GUI_ENTRY_SEL_CHANGE,
  GUI_ENTRY_BUT_DELETE,
  GUI_ENTRY_MOUSE_CLICK_DISABLE,
  GUI_ENTRY_MOUSE_RUP,
  GUI_ENTRY_CHECK_CHANGE,
  GUI_ENTRY_COUNT
};

class CGUIBaseObject : public CBaseGeometryObject {
 public:
  typedef zel::CEventDll<const CBaseObject*, const CMouseCursor*> GUIEvent;

  explicit CGUIBaseObject(CGUIBaseObject* parent = nullptr);
  // Runs this class's Release(0): the subtree, the sounds and the trigger go with the element.
  ~CGUIBaseObject() override;

 protected:
  // A fresh element with a null parent, then the assignment below (for the clone factory).
  CGUIBaseObject(const CGUIBaseObject& other);
  // Release(0) on the target, then the geometry, the state, the defaults, the parent pointer,
  // the commands, the sound names, the events and copies of the sound objects. Children are not
  // copied.
  CGUIBaseObject& operator=(const CGUIBaseObject& other);

  // ---- slots of the geometry object ----
  // 0: slot 140 with (element, 0, flags).
  HRESULT LoadProperty(TiXmlElement* element, uint32_t flags) override;

 public:
  using CBaseGeometryObject::Load;
  // 2: every child's Load(flags); 1.
  int Load(uint32_t flags) override;
  // 4: Release(0), the defaults emptied, then slot 140 (anchored when there is no parent).
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  // 5: every child's Render; 0. Draws nothing of its own.
  HRESULT Render() override;
  // 7: the per-frame input dispatch; 0.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // 8: the trigger's ReInit (a failure is logged and answered with E_FAIL, the children left
  // alone), then every child's ReInit and the temp matrix; 0.
  HRESULT ReInit() override;
  // 10: back to the state of a new element, with the subtree, the sounds and the commands gone;
  // the load name, the defaults, FOVPropX/Z, the parent, the subscribers and the geometry stay.
  HRESULT Release(int mode) override;
  // 11: the element and its subtree.
  void SetVisible(int visible) override;
  // 15: every child's UnLoad(flags); 1.
  int UnLoad(uint32_t flags) override;
  // 16: nothing for GUI elements.
  void LoadTransformForMesh() override;
  // 17, 18: children receive max alpha x alpha.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  // 39: then every child takes this element's temp matrix as its world matrix.
  void UpdateTempMatrix() override;
  // 124: the children only.
  void SetRender2D(int render2D) override;

  // ---- the GUI's own slots ----
 protected:
  // 1: the geometry box widened by the children's and the trigger's world boxes.
  zelmath::AABBox3<float> GetAABBoxPr() override;
  // A world rectangle of this element in a 2D space (mode 0 as held, 1 by the temp matrix, 2 by
  // the location matrix).
  virtual zelmath::Rect2<float> GetRect2DPr(int space, zelmath::Rect2<float>& rect, int mode);
  virtual zelmath::Rect2<float> GetRectAddTransform3DPr(zelmath::Rect2<float>& rect);
  virtual zelmath::Rect2<float> GetRectAddLocationTransform3DPr(zelmath::Rect2<float>& rect);
  virtual Vec3 GetCenterRect3DPr(zelmath::Rect2<float>& rect, int transform);
  virtual Vec3 GetCenterRect2DPr(int space, zelmath::Rect2<float>& rect, int mode);
  virtual uint32_t HandleKeyboard();
  // 140: the description (see the source); E_FAIL for a null element.
  virtual HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags);

 public:
  virtual void KorectOpornPoint(int space, const Vec3& point, int setPosition);

 protected:
  virtual void KorectOpornPoint(Vec3& point, CGUIBaseObject* parent);
  virtual void GetListModelNameChild(std::vector<std::wstring>* names);
  virtual void SetFocusPr(int focus);

 public:
  virtual void MouseMove(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseClick(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseUp(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MousePressed(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MousePressedTime(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseDBClick(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseClickNoClient(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void NoFocus(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void SelChange(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void ButDelete(const CBaseObject* sender, const CMouseCursor* cursor, int index);
  virtual void MouseClickDisable(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseRUp(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void CheckChange(const CBaseObject* sender, const CMouseCursor* cursor);
  virtual void MouseDown(const CBaseObject* sender, const CMouseCursor* cursor);
  // After a language change: every child fetches its texts again.
  virtual void ReLoadTexts();
  // Release(0), the three defaults stored, then slot 140.
  virtual HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
                       const wchar_t* defaultKeyText, uint32_t flags);
  // Forms and controls read their own files; here nothing, 0.
  virtual HRESULT Load(const wchar_t* file, uint32_t flags);
  // Render with the visible flag forced to 1 for the call.
  virtual HRESULT RenderAlways();
  virtual void SetMaxAlpha(float maxAlpha);
  virtual float GetMaxAlpha() const;
  virtual void SetFOVPropX(uint32_t value);
  virtual uint32_t GetFOVPropX() const;
  virtual void SetFOVPropZ(uint32_t value);
  virtual uint32_t GetFOVPropZ() const;
  // The command of the entry of that bit; 1, or 0 for a bit without a command (0x40 included).
  virtual int SetCommand(uint32_t eventBit, const wchar_t* name);
  // Takes ownership of `sound` (null allowed) for the click (0x2), up (0x10, 0x1000) or
  // double-click (0x20) place, dropping the one held there and its sound name; 1. Any other
  // bit: 0, and the caller keeps the sound.
  virtual int SetSound(uint32_t eventBit, zelsound::CSound* sound);
  virtual void SetEnable(int enable);
  virtual void SetFocus(int focus);
  virtual void SetActiv(int active);
  virtual void SetDown(int down);
  virtual int GetEnable() const;
  virtual int GetFocus() const;
  virtual uint32_t GetEvent() const;
  virtual int GetActive() const;
  virtual void SetTypeTextRender(int type);
  virtual int GetTypeTextRender(int deep) const;
  virtual CGUIBaseObject* GetParentObject() const;
  // The child of that exact name, or null.
  virtual CGUIBaseObject* GetChild(const wchar_t* name) const;
  virtual void ClearState();
  virtual void SetAllTypeSmooth(uint32_t smooth);
  virtual void SetAllTextureClamp(bool clamp);
  virtual void SetDefaultFileModel(const wchar_t* file);
  virtual void SetDefaultTriggerModel(const wchar_t* file);
  virtual void SetDefaultKeyText(const wchar_t* group);
  virtual const wchar_t* GetDefaultFileModel() const;
  virtual const wchar_t* GetDefaultTriggerModel() const;
  virtual const wchar_t* GetDefaultKeyText() const;
  // The trigger model names of the subtree, appended to a list the element owns (each call
  // appends again, until Release).
  virtual std::vector<std::wstring>* GetListModelName();
  // What the children draw, united in world units and converted once; the zero rectangle when
  // nothing contributes.
  virtual zelmath::Rect2<float> GetRectRender(int space, int mode);
  // The trigger's own rectangle; the zero rectangle without one.
  virtual zelmath::Rect2<float> GetRectTrigger(int space, int mode) const;
  // The trigger's rectangle united with the children's.
  virtual zelmath::Rect2<float> GetRectTrigger(int space, int mode);
  virtual int Pick2D(int space, const zelmath::Vec2<float>& point) const;
  virtual int Pick3D(const Vec3& point, float& height) const;
  // The pointer over the element (trigger first) or over any child; false when hidden.
  virtual bool TestPickCursor(CMouseCursor* cursor);
  // Children first, then the trigger.
  virtual bool IsPickOrthoPointY(Vec3& point, bool touch);
  // The highest hit of a vertical ray through the element and its children.
  virtual bool PickOrthoPointY(Vec3& point, float& y, bool touch);
  // The name of the trigger's model; "" without a trigger.
  virtual const wchar_t* GetFirstNameModel() const;
  // The trigger, or null.
  virtual CBaseTriggerObject* GetTrigger() const;

  // ---- outside the virtual table ----
  // Takes ownership of `child` and appends it; a child named like one held is logged and
  // deleted (0). Inside an Update walk the append waits for the walk to end. 1 when appended or
  // queued.
  int AddChild(CGUIBaseObject* child);
  int GetChildCount() const { return int(m_children.size()); }
  // A copied part keeps its source's parent until the composite that owns the copy adopts it.
  void SetParentObject(CGUIBaseObject* parent) { m_parent = parent; }
  CGUIBaseObject* GetChildAt(int index) const;
  const std::wstring& GetLoadName() const { return m_loadName; }
  uint32_t GetNotifiedEvent() const { return m_notifiedEvent; }
  int GetNotify() const { return m_notify; }
  int GetDown() const { return m_down; }
  const std::wstring& GetCommand(int entry) const { return m_commands[entry]; }
  const std::wstring& GetSoundName(int place) const { return m_soundNames[place]; }
  zelsound::CSound* GetSound(int place) const { return m_sounds[place]; }
  GUIEvent& Event(int entry) { return m_events[entry]; }

  // Runs `change` now, or, inside a GUI Update walk, when the outermost Update returns.
  static void RunAfterUpdate(std::function<void()> change);
  static bool InsideUpdate();

 protected:
  // One event entry: its sound (entries 1, 2 and 5), its command and its event.
  void Dispatch(int entry, const CBaseObject* sender, const CMouseCursor* cursor);
  // Runs the named script command with the sender (and an index): at once, or, raised inside an
  // Update walk, when the outermost Update returns.
  static void RunCommand(const std::wstring& name, const CBaseObject* sender, const int* index);
  void PlaySound(int place);
  // Updates every child and answers their notified words combined, without 0xF00.
  uint32_t UpdateChildren(float frameTime, CMouseCursor* cursor);

  std::wstring m_loadName;
  std::wstring m_defaultModelFile;
  std::wstring m_defaultTriggerFile;
  std::wstring m_defaultKeyText;
  int32_t m_enable = 1;
  int32_t m_active = 0;
  int32_t m_down = 0;
  int32_t m_focus = 0;
  uint32_t m_event = 0;
  uint32_t m_notifiedEvent = 0;
  int32_t m_notify = 0;
  int32_t m_textRenderType = 0;
  float m_alpha = 1.0f;
  float m_maxAlpha = 1.0f;
  uint32_t m_FOVPropX = 0;
  uint32_t m_FOVPropZ = 0;
  CGUIBaseObject* m_parent = nullptr;
  std::wstring m_commands[GUI_ENTRY_COUNT];
  // Click, up, double click.
  zelsound::CSound* m_sounds[3] = {nullptr, nullptr, nullptr};
  std::wstring m_soundNames[3];
  std::map<std::wstring, int32_t> m_childIndex;
  std::vector<CGUIBaseObject*> m_children;
  std::unique_ptr<std::vector<std::wstring>> m_modelNames;
  GUIEvent m_events[GUI_ENTRY_COUNT];
  CTriggerMouse3D* m_trigger = nullptr;

 private:
  void ReadBaseProperty(TiXmlElement* base, uint32_t flags);
  void ReadTransform(TiXmlElement* transform);
  void ReadSounds(TiXmlElement* sounds);
  void ReadEvents(TiXmlElement* events);
  void ReadTrigger(TiXmlElement* base, uint32_t flags);
  void DeleteTrigger();
  zelmath::Rect2<float> FinishUnion(int space, zelmath::Rect2<float>& united, int mode);
  static Vec3 PointerPosition(CMouseCursor* cursor);
  void ReleaseOwned();
  // The trigger's word for this frame at the pointer (0 without a trigger); for a disabled
  // element only 0x800 for a click.
  uint32_t HandleMouseTrigger(CMouseCursor* cursor, bool disabled);
};

// A control's own description file: the file's first element of `rootTag`, loaded into the
// control (its Load of an element); "No load xml file %s" and E_FAIL when the file does not load.
HRESULT LoadOwnFile(CGUIBaseObject& control, const wchar_t* file, const char* rootTag, uint32_t flags,
                    const wchar_t* source);

}  // namespace zelgame
