// zelgame::CGUISlayder: the slider. A background whose trigger is the track, with a thumb (the
// child "Begunok", a background) dragged along the track and optional plus and minus buttons
// (the children "BPlus" and "BMinus") that step the value. The value runs from the minimum to
// the maximum, mapped linearly onto the track: left to right, or top to bottom for a vertical
// slider. The slider raises no event of its own when the value changes; its owner reads it.
//
// Its parts are children owned through the child list, which element copies do not copy: a
// slider cannot be copied.
#pragma once

#include "gui/GUIBackground.h"

namespace zelgame {

class CGUIButton;

class CGUISlayder : public CGUIBackground {
 public:
  explicit CGUISlayder(CGUIBaseObject* parent = nullptr);
  ~CGUISlayder() override;
  CGUISlayder(const CGUISlayder&) = delete;
  CGUISlayder& operator=(const CGUISlayder&) = delete;

  using CGUIBackground::Load;
  // The thumb's drag, then the children, then the plus and minus buttons' steps.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // The background's, then the thumb placed again; 0.
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;
  void KorectOpornPoint(int space, const Vec3& point, int setPosition) override;
  // A file whose root element is "Slayder".
  HRESULT Load(const wchar_t* file, uint32_t flags) override;

  // The value limited to the range; the thumb moves to it.
  virtual void SetPoint(float value);
  virtual void SetPointMin(float minimum);
  virtual void SetPointMax(float maximum);
  virtual float GetPoint() const;
  virtual float GetMinPoint() const;
  virtual float GetMaxPoint() const;
  virtual void SetButtonStep(float step);
  virtual CGUIBackground* GetBegunok() const;

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBackground::LoadProperty;
  void KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) override;
  // The value from the thumb's place on the track, the thumb kept on the track.
  virtual void SetPosBeg();

 private:
  // The thumb back at its base, without the offset it was last moved by.
  void ReturnThumb();
  // Records the thumb's place as its base and puts the thumb at the value.
  void PlaceThumb();
  // The thumb at its base moved by `offset` along the track's axis.
  void MoveThumb(float offset);
  void Drag(CMouseCursor* cursor);
  void EndDrag(CMouseCursor* cursor);

  CGUIBackground* m_thumb = nullptr;
  CGUIButton* m_plus = nullptr;
  CGUIButton* m_minus = nullptr;
  Vec3 m_thumbBase = Vec3(0.0f, 0.0f, 0.0f);
  float m_thumbOffset = 0.0f;
  // The offset the thumb was last moved by.
  Vec3 m_placed = Vec3(0.0f, 0.0f, 0.0f);
  float m_value = 0.0f;
  float m_maximum = 0.0f;
  float m_minimum = 0.0f;
  float m_step = 0.0f;
  int32_t m_horizontal = 1;
  float m_grabX = -1.0f;
  float m_grabZ = -1.0f;
  float m_lastLocalX = 0.0f;
  float m_lastLocalZ = 0.0f;
  float m_lastPointerX = 0.0f;
  float m_lastPointerY = 0.0f;
  int32_t m_dragging = 0;
};

}  // namespace zelgame
