/*
 * Runs one step of the loading screen on Windows: PumpInput serves messages, input devices, cursor
 * and window size, and DrawFrame puts the logo or the picture on screen. A forced step skips the
 * pumping and draws into a frame the caller has already begun, while an unforced one clears,
 * begins and ends its own.
 */
#include "interface/LoadProgressWinPC.h"

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/WindowSystemWinPC.h"
#include "gui/MouseCursor.h"
#include "platform/os/MessagesOs.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderSystemWinPC.h"
#include "scene/StaticObject3D.h"

bool CLoadProgressWinPC::PumpInput(bool force) {
  if (force) return true;
  MSG message;
  // Drains the whole queue without waiting, so an empty queue does not hold up the load.
  while (zelos::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    zelos::TranslateMessage(&message);
    zelos::DispatchMessageW(&message);
  }
  if (zelcore::GlobalMouseExists()) {
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    mouse->PreCallbacksUpdate();
    mouse->Update();
  }
  if (zelcore::GlobalKeyboardExists()) {
    zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
    keyboard->PreCallbacksUpdate();
    keyboard->Update();
  }
  if (zelgame::CMouseCursor* cursor = m_host.GetCurrentCursor()) {
    cursor->SetCursor(L"cur_def", 0);
    cursor->SetVisible(1);
    cursor->UpdatePosition();
  }
  if (zelcore::GlobalWindowSystemExists()) {
    const zelcore::SDevInitParams params = m_host.GetInitParams();
    zelcore::CGlobalWindowSystemGetInstance2()->CorrectSizeWindow(params.Width, params.Height, params.FullScreen != 0);
  }
  return true;
}

void CLoadProgressWinPC::DrawPicture() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (m_logo) {
    m_logo->Render();
    return;
  }
  // The setting made here with true is undone by the single PopGlobalZEnable below. The back model
  // comes last with Z off, so depths left by the models cannot hide it.
  render->SetGlobalZEnable(1, true);
  RenderObjects();
  render->SetGlobalZEnable(0, false);
  if (zelgame::CStaticObject3D* back = m_host.GetWideScreenBack()) back->Render();
  render->PopGlobalZEnable();
}

bool CLoadProgressWinPC::DrawFrame(float seconds, bool force) {
  if (!zelcore::GlobalRenderSystemExists()) return false;
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  render->SetTransformIdentity(zelcore::ZEL_TS_WORLD);
  // Clearing or beginning a frame here would disturb the one the caller is drawing.
  if (force) {
    DrawPicture();
    return true;
  }
  if (zelgame::CMouseCursor* cursor = m_host.GetCurrentCursor()) cursor->Update(seconds);
  m_host.InitDefaultCamera();
  render->Clear();
  const int begun = render->BeginRender();
  if (begun < 0) return false;
  // Zero means no frame was begun: nothing is drawn and EndRender is not called, yet the step
  // counts as a success so that loading goes on.
  if (begun == 0) return true;
  DrawPicture();
  render->EndRender();
  return true;
}
