// zelgame::CTriggerMouse3D: the mouse trigger. Once a frame it takes the cursor's position (or
// the mouse's), picks its pick volume along world Y and turns the left and right buttons into
// move, click, pressed, pressed-time, up, double-click, click-outside and right-up events. The
// pick volume comes from a model file (by name or number), from a rectangle, or from an XML
// description that also names the event sounds and commands. Picks along the three world axes
// answer the hit triangle's first corner. Slots 157 to 165 follow the trigger base's. Main
// thread only.
#pragma once

#include <string>

#include "scene/BaseTriggerObject.h"

namespace zelgame {

class CTriggerMouse3D : public CBaseTriggerObject {
 public:
  CTriggerMouse3D();
  CTriggerMouse3D(const CTriggerMouse3D& other) = default;
  CTriggerMouse3D& operator=(const CTriggerMouse3D& other) = default;
  ~CTriggerMouse3D() override;

 protected:
  // The pick model's box.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CBaseTriggerObject::Load;
  using CBaseTriggerObject::Pick2D;
  using CBaseTriggerObject::Pick3D;
  // Release(0), then the description with the default file (and model name).
  HRESULT Load(TiXmlElement* element, const wchar_t* file, uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, const wchar_t* file, const wchar_t* model, uint32_t flags) override;
  // RenderEx(1, 1): the pick volume, for debugging.
  HRESULT Render() override;
  // Clears the event word, then HandleMouse at the cursor's (or the mouse's) position unless
  // the trigger is invisible or there is no mouse. 0.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // The debug material, the pick model released, then the base's Release. 0.
  HRESULT Release(int mode) override;

  // Release(0), then the model; 1, or 0 (logged). Flag 0x8 places the trigger by the model's
  // transform.
  int LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) override;
  int LoadModel(const wchar_t* file, int number, uint32_t flags) override;
  // The event word of this handling (point in screen pixels).
  uint32_t HandleMouse(zelmath::Vec3<float>& point) override;
  int Pick2D(int space, const zelmath::Vec2<float>& point) override;
  int Pick3D(const Vec3& point, float& height) override;
  HRESULT RenderEx(int materialSwitch, int rectSwitch) override;

 protected:
  // 157: the description; 0 whatever could be loaded, E_FAIL for a null element.
  virtual HRESULT LoadElement(TiXmlElement* element, std::wstring& file, std::wstring& model, uint32_t flags);

 public:
  // 158 to 165
  virtual int Pick2D(int space, const zelmath::Vec2<float>& point, bool touch);
  virtual int Pick3D(const Vec3& point, float& height, bool touch);
  virtual int PickOrthoPointX(const Vec3& point, float& x);
  virtual int PickOrthoPointX(const Vec3& point, float& x, bool touch);
  virtual int PickOrthoPointY(const Vec3& point, float& y);
  virtual int PickOrthoPointY(const Vec3& point, float& y, bool touch);
  virtual int PickOrthoPointZ(const Vec3& point, float& z);
  virtual int PickOrthoPointZ(const Vec3& point, float& z, bool touch);

 private:
  void ReadSounds(const TiXmlElement& sounds);
};

}  // namespace zelgame
