/*
 * Shows how many craft parts are placed and makes the icon pulse while the player has a found part
 * left to place. Update moves the phase, GetOverlayStrength turns it into a strength, and Render
 * draws the overlay with it; all three ask PartWaiting afresh, so the pulse stops as soon as the
 * player's counts are equal.
 */
#include "windows/CraftIco.h"

#include <cmath>
#include <cstdio>

#include "gui/GUIBackground.h"
#include "gui/GUILabel.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"

namespace Interface {

namespace {

const float kPi = 3.14159265358979f;

// Whether the current player holds found parts not yet placed.
bool PartWaiting() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  const CPlayer* player = players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
  return player && player->craftPartsFound > player->craftPartsPlaced;
}

}  // namespace

CCraftIco::CCraftIco(zelgame::CGUIBaseObject* parent) : CWSBase(parent) {
  m_layer = 1;
  m_states = {32};
  m_phase = 0.0f;
}

void CCraftIco::SetCounter(int32_t count) {
  auto* label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  if (!label) return;
  wchar_t text[32];
  std::swprintf(text, 32, L"%d/%d", count, 5);
  label->SetText(text);
}

HRESULT CCraftIco::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (PartWaiting()) {
    m_phase += frameTime;
    // The remainder is carried over, so the rhythm does not drift: 0.98 plus a frame of 0.05 gives
    // 0.03. With no part waiting the phase stands still and later goes on from there.
    if (m_phase > 1.0f) m_phase -= 1.0f;
  }
  return CWSBase::Update(frameTime, cursor);
}

// Zero at phase 0 and 1 and 0.7 at 0.5, so the wrap of the phase causes no visible jump.
float CCraftIco::GetOverlayStrength() const { return PartWaiting() ? 0.7f * std::sin(kPi * m_phase) : 0.0f; }

HRESULT CCraftIco::Render() {
  const HRESULT result = CWSBase::Render();
  if (!PartWaiting()) return result;
  auto* background = dynamic_cast<zelgame::CGUIBackground*>(GetChild(L"BkgIco"));
  if (!background) return result;
  auto* model = dynamic_cast<zelgame::CStaticObject3D*>(background->GetModel(zelgame::ETypeTexture(0)));
  if (model) model->RenderAsOverlay(GetOverlayStrength());
  return result;
}

}  // namespace Interface
