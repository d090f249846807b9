// zelgame::CBaseObject: the abstract root of every object a scene, a window or an effect holds.
// It keeps the name, the update priority, the device-performance slot it consults and the
// visible flag, reads the common XML attributes ("Name", "Visible") and answers the
// performance gate. Its 32 virtual operations are the first slots of every object, declared
// here in their fixed order: derived classes of the engine and of the game override them, and
// every default that forwards (the Load forms, RenderEx, GetAABBox) forwards through the
// virtual table. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/AABBox3.h"
#include "core/Rect2.h"
#include "core/ZelString.h"
#include "platform/os/WinTypes.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

using zelxml::TiXmlElement;

class CMouseCursor;

// Importance of an object's per-frame update, compared by IsUpdateForPriority.
enum EObjectPriority : int32_t {
  OBJECT_PRIORITY_VERY_LOW_NOT_VISIBLE = 0,
  OBJECT_PRIORITY_VERY_LOW = 1,
  OBJECT_PRIORITY_LOW = 2,
  OBJECT_PRIORITY_NORMAL = 3,
  OBJECT_PRIORITY_HIGHT = 4,
};

class CBaseObject {
 public:
  CBaseObject() = default;
  // Name, priority and visible flag; the copy consults performance slot 1.
  CBaseObject(const CBaseObject& other);
  // Name, priority and visible flag; the target keeps its performance slot.
  CBaseObject& operator=(const CBaseObject& other);

  // ---- the virtual table, in slot order ----
 protected:
  // 0: reads "Name" and "Visible" (names matched without regard to case). A null element is
  // logged and answered with E_FAIL; a missing attribute leaves its field.
  virtual HRESULT LoadProperty(TiXmlElement* element, uint32_t flags);
  // 1: the object-space box; here both corners at the origin.
  virtual zelmath::AABBox3<float> GetAABBoxPr();

 public:
  // 2: nothing here; 1.
  virtual int Load(uint32_t flags);
  // 3: LoadProperty(element, flags); the path of the element's file is for derived classes.
  virtual HRESULT Load(TiXmlElement* element, const wchar_t* path, uint32_t flags);
  // 4: slot 3 with the path "".
  virtual HRESULT Load(TiXmlElement* element, uint32_t flags);
  // 5
  virtual HRESULT Render() = 0;
  // 6: Render(); the six values belong to derived classes.
  virtual HRESULT RenderEx(int a, int b, int c, int d, int e, int f);
  // 7: frame time in seconds and the mouse cursor (null when there is none).
  virtual HRESULT Update(float frameTime, CMouseCursor* cursor) = 0;
  // 8: after the render device was reset; 0.
  virtual HRESULT ReInit();
  // 9: after the field of view changed; 1.
  virtual int ReInitChangeFov();
  // 10: gives up what the object holds.
  virtual HRESULT Release(int mode) = 0;
  // 11, 12: any integer, stored as it comes.
  virtual void SetVisible(int visible);
  virtual int GetVisible() const;
  // 13: valid until the name changes.
  virtual const wchar_t* GetName() const;
  // 14: a copy of the text (null gives the empty name).
  virtual void SetName(const wchar_t* name);
  // 15: nothing here; 1.
  virtual int UnLoad(uint32_t flags);
  // 16 to 22: nothing here (GetAlpha 1).
  virtual void LoadTransformForMesh();
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const;
  virtual void Stop(int mode);
  virtual void Pause();
  virtual void UnPause();
  virtual void OnEvent(uint32_t code, void* data);
  // 23
  virtual void SetPriority(EObjectPriority priority);
  // 24: whether the device performance level of the object's slot lets an object of this
  // priority update: level 2 needs priority 2 or more, level 1 needs 3 or more, any other level
  // lets everything through.
  virtual bool IsUpdateForPriority() const;
  // 25, 26: 1 the configured level, 2 the current dynamic level, 3 the saved dynamic level.
  virtual void SetTypePerformance(int slot);
  virtual int GetTypePerformance() const;
  // 27: how many of the names of the models the object draws itself were written into
  // `names` (room for `count`); none here.
  virtual int GetModelsNames(zel_string* names, int count);
  // 28: whether the object lies in the rectangle; 1 here.
  virtual int InRect(zelmath::Rect2<float> rect);
  // 29: GetAABBoxPr(), whatever the frame.
  virtual zelmath::AABBox3<float> GetAABBox(int frame);
  // 30: edges, width and height 0, scale members 1, last member 0.
  virtual zelmath::Rect2<float> GetRect(int space, int frame);
  // 31
  virtual ~CBaseObject() = default;

  EObjectPriority GetPriority() const { return m_priority; }

 protected:
  std::wstring m_name;
  EObjectPriority m_priority = OBJECT_PRIORITY_NORMAL;
  int32_t m_typePerformance = 1;
  int32_t m_visible = 1;
};

}  // namespace zelgame
