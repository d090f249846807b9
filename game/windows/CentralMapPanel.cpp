/*
 * Shows the current player's name and star count on the maps and animates the count as it grows.
 * Show sets the number to the player's count at once, OnActivate may lower it, and Update raises
 * it star by star while it lags behind; ShowStars has to follow each change of m_shownStars to
 * bring the label up to date. Render draws the base form first, then the photo highlight and a
 * star model borrowed from outside. Script commands reach the panel through its singleton, and two
 * of them set a flag that Update turns into its result.
 */
#include "windows/CentralMapPanel.h"

#include <cmath>

#include "core/ScriptFunctions.h"
#include "gui/GUIBackground.h"
#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "windows/UserMenuWindow.h"

namespace Interface {

namespace {

const float kPi = 3.14159265358979f;
const wchar_t* const kGroup[] = {L"BkgCentralPanel",    L"BkgUserPhoto",    L"BkgUserBorder",   L"LblUserName",
                                 L"LblUserPoints",      L"BtnFacebookConnect", L"BtnSubscription", L"BkgUserPhotoSel",
                                 L"BtnLeaderboard",     L"LblPanelButton"};

// Gives the manager only when it also has a current player, so callers need a single null test
// before they ask for the name or the items.
CPlayerManager* Players() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players && players->GetPlayer(players->GetCurrentIndex()) ? players : nullptr;
}

int32_t PlayerStars() {
  CPlayerManager* players = Players();
  return players ? players->GetItemCount(ITEM_STARS) : 0;
}

}  // namespace

CCentralMapPanel::CCentralMapPanel() {
  m_layer = 1;
  m_states = {32, 16};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  // The handlers capture nothing, because + turns them into plain function pointers; each looks
  // the panel up when it runs and does nothing if there is none.
  script->AddCommand(L"CMP_Move", +[](const zelgame::CBaseObject*) {
    if (CCentralMapPanel* panel = Instance()) panel->OnMove();
  });
  script->AddCommand(L"CMP_FacebookConnect", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"CMP_Subscription", +[](const zelgame::CBaseObject*) {});
  script->AddCommand(L"CMP_Leaderboard", +[](const zelgame::CBaseObject*) {
    if (CCentralMapPanel* panel = Instance()) panel->OnLeaderboard();
  });
  script->AddCommand(L"CMP_UserMenuClick", +[](const zelgame::CBaseObject*) {
    if (CCentralMapPanel* panel = Instance()) panel->OnUserMenuClick();
  });
}

HRESULT CCentralMapPanel::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CWSBase::LoadProperty(element, root, flags);
  // Cleared first, so a second load does not leave pointers to elements of the earlier form or
  // list an element twice.
  m_group.clear();
  for (const wchar_t* name : kGroup)
    if (zelgame::CGUIBaseObject* e = GetChild(name)) m_group.push_back(e);
  // The photo's highlight is drawn by the panel only.
  for (const wchar_t* name : {L"BtnFacebookConnect", L"BtnSubscription", L"BkgUserPhotoSel"})
    if (zelgame::CGUIBaseObject* e = GetChild(name)) e->SetVisible(0);
  OnActivate();
  ReInitChangeFov();
  SnapPanelPosition();
  return result;
}

int CCentralMapPanel::ReInitChangeFov() {
  for (zelgame::CGUIBaseObject* e : m_group) {
    // Both coordinates are reloaded before the margin is added, so repeated calls do not pile it
    // up: an authored z of 100 with a margin of 20 gives 120 each time, not 140 on the second
    // call.
    e->LoadPosX();
    e->LoadPosZ();
    e->AddPositionZ3D(gScreenMarginY);
  }
  return 1;
}

void CCentralMapPanel::ShowStars() {
  if (auto* label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblUserPoints"))) label->SetText(m_shownStars);
}

void CCentralMapPanel::Show(CWSBase* previousTop) {
  CWSBase::Show(previousTop);
  m_shownStars = PlayerStars();
  ShowStars();
}

void CCentralMapPanel::OnActivate() {
  CPlayerManager* players = Players();
  if (auto* name = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblUserName")))
    name->SetText(players ? players->GetCurrentPlayerName().c_str() : L"");
  // Lowered only to the count the number climbs to (the player's stars), never to the sum of
  // the best level stars: that sum leaves out the stars won otherwise, and lowering to it made
  // the number drop at every scene change and count up again.
  const int32_t stars = PlayerStars();
  // A shown 12 with 9 stars held drops to 9 at once, while 12 with 15 held is left for Update to
  // climb. Without a player the count is 0, so the number falls to 0.
  if (stars < m_shownStars) {
    m_shownStars = stars;
    ShowStars();
  }
}

void CCentralMapPanel::OnUserMenuClick() {
  if (CUserMenuWindow* menu = CUserMenuWindow::GetInstance()) CWindowStack::GetInstance()->PushTop(menu);
}

bool CCentralMapPanel::Climbing() const { return m_shownStars < PlayerStars(); }

HRESULT CCentralMapPanel::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  HRESULT result = CWSBase::Update(frameTime, cursor);
  // The flag lasts for one update: it replaces the base's result with 3 once and is cleared, so a
  // single command does not keep taking the mouse.
  if (m_clickTaken) {
    m_clickTaken = false;
    result = 3;
  }
  if (Climbing()) {
    m_countUpTimer += frameTime;
    // At most one star is added per update and the rest of the time is dropped: frames of 0.3 s
    // reach 1.2 in the fourth frame, which adds a star and restarts from 0, not from 0.2.
    if (m_countUpTimer > 1.0f) {
      ++m_shownStars;
      m_countUpTimer = 0.0f;
      ShowStars();
    }
  }
  return result;
}

float CCentralMapPanel::GetStarBounce() const {
  // Half a sine wave per star: 0 at the start of the second, 2.5 at 0.5 s and back near 0 when the
  // next star is added, so the model shrinks away before each restart.
  return Climbing() ? std::sin(m_countUpTimer * kPi) * 2.5f : 0.0f;
}

HRESULT CCentralMapPanel::Render() {
  const HRESULT result = CWSBase::Render();
  if (!GetVisible()) return result;
  zelgame::CGUIBaseObject* area = GetChild(L"LblPanelButton");
  if (area && area->GetActive()) {
    if (auto* highlight = dynamic_cast<zelgame::CGUIBackground*>(GetChild(L"BkgUserPhotoSel"))) {
      // Visible just for the overlay and hidden again right after it, so the base's drawing in the
      // next frame leaves it out.
      highlight->SetVisible(1);
      if (auto* model = dynamic_cast<zelgame::CStaticObject3D*>(highlight->GetModel(zelgame::TT_DEFAULT)))
        model->RenderAsOverlay(0.7f);
      highlight->SetVisible(0);
    }
  }
  if (Climbing() && m_markerObject) {
    // The marker belongs to someone else and is also used elsewhere, so its place, scale and
    // visibility are kept here and put back after the draw.
    const zelmath::Vec3<float> keptAt = m_markerObject->GetPosition3D();
    const zelmath::Vec3<float> keptScale = m_markerObject->GetScale();
    // The map's star may be hidden where it stands (a level not yet won): drawn here all the same.
    const int keptVisible = m_markerObject->GetVisible();
    m_markerObject->SetVisible(1);
    const float s = GetStarBounce();
    const zelmath::Vec3<float> at = area ? area->GetPosition3D() : zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
    m_markerObject->SetRender2D(0);
    // The height follows the same bounce as the scale: z is 10 below the button area at s = 0 and
    // 60 above it at s = 2.5.
    m_markerObject->SetPosition3D(zelmath::Vec3<float>(at.x - 10.0f, at.y, at.z - 10.0f + 28.0f * s));
    m_markerObject->SetScaleX(s);
    m_markerObject->SetScaleZ(s);
    m_markerObject->Render();
    m_markerObject->SetPosition3D(keptAt);
    m_markerObject->SetScale(keptScale);
    m_markerObject->SetRender2D(1);
    m_markerObject->SetVisible(keptVisible);
  }
  return result;
}

}  // namespace Interface

namespace Interface {

zelmath::Vec3<float> CCentralMapPanel::GetUserPhotoPosition() const {
  const zelgame::CGUIBaseObject* photo = GetChild(L"BkgUserPhoto");
  return photo ? photo->GetPosition3D() : zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
}

}  // namespace Interface
