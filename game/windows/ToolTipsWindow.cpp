/*
 * Shows one text in a small pop-up beside the cursor. ShowAt stores the request, computes an end
 * point from the background's size and the view, and pushes the window; Update then watches the
 * cursor and the left button and calls Hide. The stored key and group let the text be looked up
 * again after a change of language.
 */
#include "windows/ToolTipsWindow.h"

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "gui/GUIBackground.h"
#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "render/BaseRenderSystem.h"

namespace Interface {

namespace {

const float kOffset = 50.0f;
const float kKeepDistance = 50.0f;
const float kSpeed = 1.4f;

}  // namespace

CToolTipsWindow::CToolTipsWindow() {
  m_layer = 1;
  m_states = {8, 32};
}

HRESULT CToolTipsWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_background = dynamic_cast<zelgame::CGUIBackground*>(GetChild(L"BkgWindow"));
  m_label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  return result;
}

void CToolTipsWindow::ShowText() {
  if (!m_label) return;
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(m_group, m_key) : nullptr;
  m_label->SetText(text ? text : L"");
}

void CToolTipsWindow::ShowAt(const Vec3& point, const std::wstring& key, const std::wstring& group) {
  m_group = group;
  m_key = key;
  m_shownAt = point;
  // The request is recorded and counted even when the missing background below prevents the tip.
  ++m_showCount;
  // A form made in code gets its background after loading.
  if (!m_background) m_background = dynamic_cast<zelgame::CGUIBackground*>(GetChild(L"BkgWindow"));
  if (!m_background) return;
  const zelmath::Rect2<float> rect = m_background->GetRectRender(2, 0);
  const float w = rect.width, h = rect.height;
  // For a tip of 200 by 60 at the point (0, 0, 0) the centre is (150, 0, -80).
  Vec3 end(point.x + kOffset + w / 2.0f, point.y, point.z - kOffset - h / 2.0f);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const float viewW = render ? render->GetOrthoFovX() : 1366.0f;
  const float viewH = render ? render->GetOrthoFovY() : 900.0f;
  // In a view 1366 wide, a 200 wide tip whose centre passes 583 is put at 533.
  if (end.x > (viewW - w) / 2.0f) end.x = viewW / 2.0f - w / 2.0f - kOffset;
  // Mirroring happens at the bottom edge: with a view height of 900, a tip height of 60 and the
  // point at z = -400, the centre -480 lies below -420 and becomes -320.
  if (end.z > (viewH - h) / 2.0f)
    end.z = viewH / 2.0f - h / 2.0f;
  else if (end.z < (h - viewH) / 2.0f)
    end.z = 2.0f * point.z - end.z;
  SetStartPosition(point);
  m_endPoint = end;
  ShowText();
  if (CWindowStack* stack = CWindowStack::GetInstance()) stack->PushTop(this);
  m_shown = true;
}

void CToolTipsWindow::Hide() {
  CAnimatedWindow::Hide();
  m_shown = false;
}

HRESULT CToolTipsWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  const HRESULT result = CAnimatedWindow::Update(kSpeed * frameTime, cursor);
  if (cursor && m_shown) {
    zelcore::CBaseInputMouse* mouse = zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
    const bool pressed = mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED);
    // The distance is taken from the point of showing, so slow drifting adds up and closes the tip
    // too.
    if ((cursor->GetPosition3D(1) - m_shownAt).Length() > kKeepDistance || pressed) Hide();
  }
  return result;
}

void CToolTipsWindow::ReLoadTexts() {
  CAnimatedWindow::ReLoadTexts();
  ShowText();
}

}  // namespace Interface
