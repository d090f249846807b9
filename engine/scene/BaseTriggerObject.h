// zelgame::CBaseTriggerObject: a pick volume that turns the mouse into events. It keeps the
// event word of the last mouse handling, whether a left press that began on it lasts, one
// script command and one multicast event per event kind, three sounds (click, up, double
// click; loaded privately or named in the game sound table) and the pick model, a triangle
// list in model space. Its handlers play the event's sound, run its command and raise its
// event, in that order; the sender is the trigger itself. The mouse handling, the picks and
// the loading are CTriggerMouse3D's. Slots 139 to 156 follow the geometry object's, in this
// order. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/EventDll.h"
#include "core/Vec2.h"
#include "mesh/MeshTri.h"
#include "render/ColorMaterial.h"
#include "scene/BaseGeometryObject.h"

namespace zelsound {
class CSound;
}

namespace zelgame {

// The trigger's event bits (also the low bits of the GUI event word).
enum ETriggerEvent : uint32_t {
  TRIGGER_MOUSE_MOVE = 0x1,
  TRIGGER_MOUSE_CLICK = 0x2,
  TRIGGER_MOUSE_PRESSED = 0x4,
  TRIGGER_MOUSE_PRESSED_TIME = 0x8,
  TRIGGER_MOUSE_UP = 0x10,
  TRIGGER_MOUSE_DBCLICK = 0x20,
  TRIGGER_MOUSE_CLICK_NO_CLIENT = 0x400,
  TRIGGER_MOUSE_RUP = 0x1000,
};

class CBaseTriggerObject : public CBaseGeometryObject {
 public:
  typedef zel::CEventDll<const CBaseObject*, const zelmath::Vec3<float>&> Event;
  // The events in their fixed order: move, click, up, pressed, pressed time, double click,
  // click outside, right button up.
  static constexpr int kEvents = 8;
  static constexpr int kSounds = 3;
  enum ESoundSlot { SOUND_CLICK = 0, SOUND_UP = 1, SOUND_DBCLICK = 2 };
  // The event bit of each index, and the index of a bit (-1 for any other value).
  static uint32_t EventBit(int index);
  static int EventIndex(uint32_t bit);

  CBaseTriggerObject();
  // Event word, pressed flag, command names and pick model; no geometry, sounds or
  // subscribers.
  CBaseTriggerObject(const CBaseTriggerObject& other);
  CBaseTriggerObject& operator=(const CBaseTriggerObject& other);
  ~CBaseTriggerObject() override;

  using CBaseGeometryObject::Load;
  // The pick model's Load / UnLoad with the flags; 1.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, const wchar_t* file, uint32_t flags) override = 0;
  // Event word and pressed flag 0, sounds deleted, names emptied, the geometry back to its
  // defaults; subscribers stay. 0.
  HRESULT Release(int mode) override;

  // ---- slots 139 to 156 ----
  virtual void MouseMove(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MouseClick(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MouseUp(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MousePressed(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MousePressedTime(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MouseDBClick(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MouseClickNoClient(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual void MouseRUp(const CBaseObject* sender, const zelmath::Vec3<float>& point);
  virtual HRESULT Load(TiXmlElement* element, const wchar_t* file, const wchar_t* model, uint32_t flags) = 0;
  virtual int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) = 0;
  virtual int LoadModel(const wchar_t* file, int number, uint32_t flags) = 0;
  virtual uint32_t HandleMouse(zelmath::Vec3<float>& point) = 0;
  // 1 for one of the eight event bits (the name stored), else 0.
  virtual int SetCommand(uint32_t bit, const wchar_t* name);
  // Takes ownership for the click (0x2), up (0x10, 0x1000) and double-click (0x20) slots,
  // deleting the sound held there; 1. Any other bit: 0, the sound stays the caller's.
  virtual int SetSound(uint32_t bit, zelsound::CSound* sound);
  virtual uint32_t GetEvent();
  virtual int Pick2D(int space, const zelmath::Vec2<float>& point) = 0;
  virtual int Pick3D(const Vec3& point, float& height) = 0;
  virtual HRESULT RenderEx(int materialSwitch, int rectSwitch) = 0;
  using CBaseGeometryObject::RenderEx;

  // ---- outside the virtual table ----
  Event& GetEventObject(int index) { return m_events[index]; }
  const std::wstring& GetCommand(int index) const { return m_commands[index]; }
  const std::wstring& GetSoundName(int slot) const { return m_soundNames[slot]; }
  zelsound::CSound* GetSound(int slot) const { return m_sounds[slot]; }
  zelcore::CMeshTri& GetPickModel() { return m_pick; }
  int GetPressed() const { return m_pressed; }

 protected:
  // The handler's steps: the slot's sound (slot -1: none), the command, the event.
  void Fire(int index, int soundSlot, const CBaseObject* sender, const zelmath::Vec3<float>& point);
  void DeleteSounds();

  uint32_t m_event = 0;
  uint8_t m_pressed = 0;
  std::wstring m_commands[kEvents];
  zelsound::CSound* m_sounds[kSounds] = {};
  std::wstring m_soundNames[kSounds];
  Event m_events[kEvents];
  zelcore::CMeshTri m_pick;
  zelcore::SColorMaterial m_debugMaterial{};
};

}  // namespace zelgame
