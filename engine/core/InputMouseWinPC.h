// zelcore::CInputMouseWinPC: polls the cursor position once a frame, repairs button releases
// that happened outside the window, moves the system cursor and shows or hides it (the
// visibility stack applies while the cursor is inside the game window), and keeps the display
// lit while pointer events arrive. Uses the window system's window.
#pragma once

#include "core/BaseInputMouse.h"
#include "platform/os/WindowOs.h"

namespace zelcore {

class CInputMouseWinPC : public CBaseInputMouse {
 public:
  CInputMouseWinPC();
  // Shows the system cursor again.
  ~CInputMouseWinPC() override;

  HRESULT Init() override;
  HRESULT ReInit() override { return S_OK; }
  void SetPosition(const zelmath::Vec3<float>& position) override;
  void SetPosition(const zelmath::Vec2<float>& position) override;
  HRESULT Update() override;
  void SetVisibleSystemCursor(bool visible, bool force) override;
  void ShowSystemCursor(bool show) override;
  void SetArrowSystemCursor() override;
  void PreCallbacksUpdate() override;
  bool IsCursorInWindow() override;
  HRESULT Release() override { return CBaseInputMouse::Release(); }

 protected:
  virtual void UpdateVisibleSysCursor(bool force);

 private:
  void MoveTo(float x, float y);
  bool CursorHidden(bool* known);

  HCURSOR m_arrow;
  int32_t m_cursorOutside = 1;
};

// The mouse, created on first use; null when allocation fails. Main thread only.
CBaseInputMouse* CGlobalMouseGetInstance();
CInputMouseWinPC* CGlobalMouseGetInstance2();
void GlobalMouseDestroy();
// Whether the singleton exists, without making it.
bool GlobalMouseExists();

}  // namespace zelcore
