// Interface::CAnimatedWindow: the base of the game's pop-up windows. Pushed on the window stack,
// a window flies from its start point to its end point in 0.3 s while it grows from half size
// and fades in; Hide runs the flight backwards, and only when it has ended is the window really
// hidden (and dropped by the stack). Its controls get input only while it is fully open. An
// element of the form on which the resting cursor stays 0.1 s shows its tip ("t_" + its name in
// "k_tutorial_window") in the tool-tips window.
//
// A frame's progress is computed from the time counted before that frame, so the first frame of
// an opening shows progress 0 and an animation ends in the first frame whose counted time has
// reached the duration. Main thread only.
#pragma once

#include <cstdint>

#include "core/Vec3.h"
#include "interface/WSBase.h"

namespace Interface {

class CAnimatedWindow : public CWSBase {
 public:
  typedef zelmath::Vec3<float> Vec3;

  enum EState : int32_t { kIdle = 0, kOpening = 1, kOpen = 2, kClosing = 3, kClosed = 4 };

  explicit CAnimatedWindow(zelgame::CGUIBaseObject* parent = nullptr);

  // Opening, closing and the closed window's hide by state; the open window's form and tool tip.
  // The open window's form status, else 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Starts the closing; the window stays visible and stacked until it has ended.
  void Hide() override;
  // Enabled, opening from the progress already counted, at the depth the stack gave, then
  // OnActivate.
  void Activate() override;

  virtual void HideAndReshow();
  virtual void UpdateToolTip(float frameTime, zelgame::CMouseCursor* cursor);
  virtual void UpdateOpening(float frameTime);
  virtual void UpdateClosing(float frameTime);

  // Start point := point, and the window moves there at once.
  void SetStartPosition(const Vec3& point);

  int32_t GetState() const { return m_state; }
  float GetProgress() const { return m_progress; }
  float GetElapsed() const { return m_elapsed; }
  float GetCurrentScale() const { return m_currentScale; }
  bool IsReshow() const { return m_reshow; }
  const zelgame::CGUIBaseObject* GetHovered() const { return m_hovered; }
  float GetHoverTime() const { return m_hoverTime; }

  // Where the window rests while open (the origin is the centre of the view).
  Vec3 m_endPoint;

 protected:
  // The window base's properties, unchanged.
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CWSBase::LoadProperty;
  // Places the window at the progress: point, scale (x and z) and alpha.
  void ApplyProgress();

  int32_t m_state = kIdle;
  float m_progress = 0.0f;
  float m_elapsed = 0.0f;
  float m_duration = 0.3f;
  Vec3 m_currentPoint;
  Vec3 m_startPoint;
  float m_currentScale = 0.0f;
  float m_startScale = 0.5f;
  float m_endScale = 1.0f;
  bool m_reshow = false;
  zelgame::CGUIBaseObject* m_hovered = nullptr;
  float m_hoverTime = 0.0f;
  Vec3 m_lastCursorPoint;
};

}  // namespace Interface
