/*
 * Presents a found craft part together with its bonus goods. SetFoundItems makes the goods, then
 * ArrangeItems places them and arms the part, so the goods must be set first. While the window is
 * open, Update lets the part float until the mouse button is released; then the part flies to the
 * map button and the goods to the player's photo. When the part arrives, the window hides and the
 * crafting window is pushed. The window owns the icons but does not delete the part.
 */
#include "windows/FoundItemWindow.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/InputMouseWinPC.h"
#include "gui/GUILabel.h"
#include "interface/WindowStack.h"
#include "scene/StaticObject3D.h"
#include "sound/GameSoundSystem.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftWindow.h"
#include "windows/MapPanel.h"

namespace Interface {

namespace {

const float kPi = 3.14159265358979f;
const wchar_t kIconFile[] = L"Game_panel.ZELM";
const uint32_t kIconFlags = 0x10009;

void SetScaleXZ(zelgame::CStaticObject3D* model, float scale) {
  model->SetScaleX(scale);
  model->SetScaleZ(scale);
}

// The icon index (0 for "Bonus1") of a bonus item id, -1 for another id.
int IconIndex(int32_t itemId) {
  switch (itemId) {
    case 101: return 1;
    case 102: return 4;
    case 103: return 0;
    case 104: return 2;
    case 105: return 3;
    default: return -1;
  }
}

}  // namespace

void SFoundPart::Init(zelgame::CStaticObject3D* object, const Vec3& target) {
  part = object;
  startPosition = Vec3(0.0f, 0.0f, 0.0f);
  targetPosition = target;
  initialScale = 0.1f;
  fullScale = 0.9f;
  endScale = 0.2f;
  if (part) {
    SetScaleXZ(part, initialScale);
    part->SetPosition3D(startPosition);
  }
  time = 0.0f;
  active = floating = true;
}

void SFoundPart::Update(float dt, bool released, CFoundItemWindow& window) {
  if (!part) {
    active = false;
    window.Hide();
    return;
  }
  if (floating) {
    if (time <= 0.0f) part->SetRender2D(0);
    if (time < 1.0f) {
      time += dt * 3.0f;
      SetScaleXZ(part, initialScale + (fullScale - initialScale) * time);
      part->SetAlpha(time);
    } else {
      time += dt;
      // Time now cycles between 1 and 2, and the sine is 0 at both ends, so the wrap causes no
      // jump. The scale dips from 0.9 to 0.7 at time 1.5 and returns, once a second.
      if (time > 2.0f) time -= 1.0f;
      SetScaleXZ(part, fullScale + 0.2f * std::sin(-(time - 1.0f) * kPi));
      part->SetAlpha(1.0f);
    }
    if (released) {
      floating = false;
      time = 0.0f;
      // The flight shrinks from the scale the part has at the release, so it does not jump.
      fullScale = part->GetScaleX();
    }
    return;
  }
  time += dt * 3.0f;
  if (time >= 1.0f) {
    part->SetPosition3D(targetPosition);
    SetScaleXZ(part, endScale);
    part->SetAlpha(0.0f);
    active = false;
    window.OpenCrafting();
    return;
  }
  Vec3 d = startPosition - targetPosition;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length > 0.0f) d = d * (1.0f / length);
  const float c = std::cos(kPi / 2), s = std::sin(kPi / 2);
  // p is d turned a quarter about Y, and gives the arc its sideways direction. From (0, 0, 0) to
  // (300, 0, 0), d is (-1, 0, 0) and p is (0, 0, -1); at half time a is -200, so the part is at
  // (150, 0, 200).
  const Vec3 p(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
  const float a = -200.0f * std::sin(kPi * time);
  part->SetPosition3D(startPosition + (targetPosition - startPosition) * time + p * a);
  SetScaleXZ(part, fullScale + (endScale - fullScale) * time);
  part->SetAlpha(1.0f - time);
}

CFoundItemWindow::CFoundItemWindow() : CAnimatedWindow(nullptr) {
  m_layer = 4;
  m_states = {16, 32};
}

CFoundItemWindow::~CFoundItemWindow() {
  ReleaseIcons();
  m_goods.clear();
}

// The goods keep plain copies of these pointers, so SetFoundItems has to run again after the icons
// are released or replaced.
void CFoundItemWindow::ReleaseIcons() {
  for (zelgame::CStaticObject3D* icon : m_icons) delete icon;
  m_icons.clear();
}

// Takes ownership of the icon: the one it replaces is deleted, and so is a new one whose index is
// out of range.
void CFoundItemWindow::SetIcon(int index, zelgame::CStaticObject3D* icon) {
  if (m_icons.size() < 5) m_icons.resize(5, nullptr);
  if (index < 0 || index >= 5) {
    delete icon;
    return;
  }
  delete m_icons[size_t(index)];
  m_icons[size_t(index)] = icon;
}

HRESULT CFoundItemWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_title = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblTitle"));
  m_title2 = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblTitle2"));
  ReleaseIcons();
  m_icons.resize(5, nullptr);
  for (int k = 1; k <= 5; ++k) {
    wchar_t name[16];
    std::swprintf(name, 16, L"Bonus%d", k);
    auto* icon = new (std::nothrow) zelgame::CStaticObject3D();
    if (icon && icon->LoadModel(kIconFile, name, kIconFlags) != 1) {
      delete icon;
      icon = nullptr;
    }
    if (icon) icon->SetRender2D(0);
    // A failed load still fills its slot with null, so the indices from IconIndex keep matching.
    m_icons[size_t(k - 1)] = icon;
  }
  return result;
}

int CFoundItemWindow::ReInitChangeFov() { return 1; }

zelgame::CStaticObject3D* CFoundItemWindow::IconOf(int32_t itemId) const {
  const int index = IconIndex(itemId);
  return index >= 0 && index < int(m_icons.size()) ? m_icons[size_t(index)] : nullptr;
}

// An id of -1 means no item. Equal ids give separate goods with the same icon, and an id without
// an icon gives a good that draws nothing.
void CFoundItemWindow::SetFoundItems(int32_t a, int32_t b, int32_t c) {
  m_items[0] = a;
  m_items[1] = b;
  m_items[2] = c;
  ++m_setCount;
  m_goods.clear();
  for (int32_t id : {a, b, c}) {
    if (id == -1) continue;
    m_goods.emplace_back();
    CFoundGood& good = m_goods.back();
    good.icon = IconOf(id);
    good.SetAmplitudeX(2.0f);
    good.SetAmplitudeZ(2.0f);
    good.SetFrequencyX(10.0f);
    good.SetFrequencyZ(10.0f);
  }
}

void CFoundItemWindow::ArrangeItems(zelgame::CStaticObject3D* part) {
  ++m_arrangeCount;
  CMapPanel* map = CMapPanel::Instance();
  m_part.Init(part, map ? map->GetMapButtonPosition() : Vec3(0.0f, 0.0f, 0.0f));
  if (!part) return;
  const float scale = part->GetScaleX();
  // Init has just set the part's scale to 0.1, so k is 10 and brings the rectangle to scale 1. A
  // top edge of 12 becomes 120, which puts the title at Z 190.
  const float k = scale != 0.0f ? 1.0f / scale : 0.0f;
  const zelmath::Rect2<float> r = part->GetRect(2, 1);
  if (m_title) m_title->SetPositionZ3D(r.top * k + 70.0f);
  const float z = r.bottom * k - 150.0f;
  if (m_title2) m_title2->SetPositionZ3D(z + 120.0f);
  if (m_goods.empty() || !m_goods.front().icon) return;
  const float w = m_goods.front().icon->GetRect(2, 1).width + 30.0f;
  const float n = float(m_goods.size());
  // Centres the row on X = 0, with the first icon's width used for each good. Three goods with w =
  // 100 start at -100 and stand at -100, 0 and 100.
  const float x0 = 0.5f * w - 0.5f * n * w;
  CCentralMapPanel* player = CCentralMapPanel::Instance();
  const Vec3 photo = player ? player->GetUserPhotoPosition() : Vec3(0.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < m_goods.size(); ++i) {
    CFoundGood& good = m_goods[i];
    const Vec3 at(x0 + float(i) * w, 0.0f, z);
    good.drawnPosition = at;
    good.SetPosition3D(at);
    good.flightStart = at;
    good.flightTarget = photo;
    good.progress = 0.0f;
  }
}

void CFoundItemWindow::Show(CWSBase* previousTop) {
  CWSBase::Show(previousTop);
  if (zelgame::GlobalGameSoundSystemExists())
    zelgame::CGlobalGameSoundSystemGetInstance()->Play(L"Tutorial", 0.0f, true);
}

void CFoundItemWindow::OpenCrafting() {
  Hide();
  if (CCraftWindow* craft = CCraftWindow::GetInstance()) CWindowStack::GetInstance()->PushTop(craft);
}

void CFoundItemWindow::UpdateItems(float dt, bool released, zelgame::CMouseCursor* cursor) {
  if (!m_part.active) return;
  m_part.Update(dt, released, *this);
  for (CFoundGood& good : m_goods) {
    // Read after the part's step, so the goods set off on the very frame of the release. The part
    // first moves a frame later, so they reach the photo no later than it lands.
    if (m_part.floating)
      good.Update(dt, cursor);
    else
      good.UpdateFlight(dt);
  }
}

HRESULT CFoundItemWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  // The mouse is read only once the window is open, so a release during the opening does not send
  // the part off.
  if (m_part.active && m_state == kOpen) {
    const bool released = zelcore::GlobalMouseExists() && zelcore::CGlobalMouseGetInstance()->IsButton(0, 4);
    UpdateItems(frameTime, released, cursor);
  }
  return CAnimatedWindow::Update(frameTime, cursor);
}

HRESULT CFoundItemWindow::Render() {
  const HRESULT result = CAnimatedWindow::Render();
  if (!GetVisible()) return result;
  if (m_part.active && m_part.part) m_part.part->Render();
  for (CFoundGood& good : m_goods) good.Render();
  return result;
}

}  // namespace Interface
