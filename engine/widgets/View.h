// zelgame::View: one binding of the property viewer between a value and a GUI control. A
// refresh copies the value into the control by the view's type (texture, position, text, number
// as text, colours, progress, alpha, enable, check or visibility). The view owns a copy of the
// value when made from one, and the control when it cloned it.
#pragma once

#include <cstdint>

#include "core/Vec3.h"

namespace zelgame {

class CGUIBaseObject;

class View {
 public:
  enum ViewType : int32_t {
    VT_TEXTURE = 1,
    VT_POSITION = 2,
    VT_TEXT = 3,
    VT_INT = 4,
    VT_FLOAT = 5,
    VT_COLOR_TEXT = 6,
    VT_COLOR_EFFECT_TEXT = 7,
    VT_PROGRESS = 8,
    VT_ALPHA = 9,
    VT_MAX_ALPHA = 10,
    VT_NONE = 11,
    VT_CHECK = 12,
    VT_ENABLE = 13,
    VT_VISIBLE = 14,
    VT_HIDDEN = 15,
    VT_PROGRESS_EX = 16,
  };

  // Copies `size` bytes of the value; refreshes every frame unless cloning the control.
  View(void* data, int size, ViewType type, CGUIBaseObject* object, bool draw, bool clone);
  // Binds the caller's value, which must outlive the view.
  View(void* data, ViewType type, CGUIBaseObject* object, bool draw, bool clone, bool refresh);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  void RefreshValue();
  void Render();
  // The control's, for a cloned control only; 1.
  int Load(uint32_t flags);
  int UnLoad(uint32_t flags);
  void SetAlpha(float alpha);
  void SetMaxAlpha(float alpha);
  void SetPosition(const zelmath::Vec3<float>& position);
  void SetScale(const zelmath::Vec3<float>& scale);
  void SetScale(float x, float y, float z);
  void SetScaleX(float x);
  void SetScaleY(float y);
  void SetScaleZ(float z);
  bool DoRefreshValue() const { return m_refreshEveryFrame != 0; }
  bool ObjectCloned() const { return m_clone != 0; }

  void* m_data = nullptr;
  ViewType m_type = VT_NONE;
  CGUIBaseObject* m_object = nullptr;
  uint8_t m_ownsData = 0;
  int32_t m_enabled = 1;
  uint8_t m_draw = 0;
  uint8_t m_clone = 0;
  uint8_t m_refreshEveryFrame = 0;
  uint8_t m_refreshInUpdate = 0;
  int32_t m_active = 0;
  int32_t m_down = 0;

 private:
  void CloneObject();
  static uint8_t RefreshesInUpdate(ViewType type);
};

}  // namespace zelgame
