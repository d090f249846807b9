// CEmptyCursor: a mouse cursor that stays where it is put instead of following the mouse. It
// draws like the engine cursor, always counts as inside the window, and SetPosition2D moves
// only the cursor itself, never the system mouse. Main thread only.
#pragma once

#include "gui/MouseCursor.h"

class CEmptyCursor : public zelgame::CMouseCursor {
 public:
  CEmptyCursor() = default;
  ~CEmptyCursor() override;

  // 0 without drawing when invisible or when the vertex buffer of the set in use is not made;
  // E_FAIL ("Null core.") without a render system.
  HRESULT Render() override;
  // Rebuilds the transform at the position it holds; the mouse is not read.
  void UpdatePosition() override;
  using zelgame::CMouseCursor::SetPosition2D;
  // With a render system: the cursor's own position, then UpdatePosition.
  void SetPosition2D(const zelmath::Vec2<float>& p, int space) override;
  int IsWindow() override { return 1; }
};
