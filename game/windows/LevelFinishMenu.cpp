/*
 * Offers a way on from a stuck level: continue for one item, or end the level. The script commands
 * registered in the constructor reach OnContinue and OnEndGame through the singleton. Show starts
 * the greeting, and Update holds back the base window until it has finished. When the player lacks
 * the item, OnContinue opens the shop and leaves m_continuePending set, and Update calls
 * OnContinue again after a purchase.
 */
#include "windows/LevelFinishMenu.h"

#include "core/ScriptFunctions.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "interface/WindowStack.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"
#include "windows/FinishLevelWindow.h"
#include "windows/ShopWindow.h"
#include "windows/WindowSound.h"

namespace Interface {

namespace {
// The same id is counted on the label, spent in OnContinue and offered by the shop, so the three
// stay in step.
const int32_t kContinueItem = 103;
}  // namespace

CLevelFinishMenu::CLevelFinishMenu() {
  m_layer = 1;
  m_states = {8};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"LFM_Continue", +[](const zelgame::CBaseObject*) {
    if (CLevelFinishMenu* menu = Instance()) menu->OnContinue();
  });
  script->AddCommand(L"LFM_EndGame", +[](const zelgame::CBaseObject*) {
    if (CLevelFinishMenu* menu = Instance()) menu->OnEndGame();
  });
}

// The base loads the form first, because the label is looked up among its children. Without a
// model cache the greeting is given a null model.
HRESULT CLevelFinishMenu::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_bonusCountLabel = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblScoreNumber"));
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (m_bonusCountLabel) m_bonusCountLabel->SetText(players ? players->GetItemCount(kContinueItem) : 0);
  CModelCache* cache = CModelCache::GetInstance();
  m_greeting.SetModel(cache ? cache->FindModel(L"Greatings.ZELM", L"Greatings_NoPossibleMoves_text") : nullptr);
  return result;
}

void CLevelFinishMenu::Show(CWSBase* previousTop) {
  CAnimatedWindow::Show(previousTop);
  // A request left from an earlier showing must not continue this deal by itself.
  m_continuePending = false;
  m_greeting.Start();
  PlayWindowSound(L"Porazhenie");
}

void CLevelFinishMenu::OnActivate() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (m_bonusCountLabel) m_bonusCountLabel->SetText(players ? players->GetItemCount(kContinueItem) : 0);
  ReInitChangeFov();
}

HRESULT CLevelFinishMenu::ReInit() {
  const HRESULT result = zelgame::CGUIBaseObject::ReInit();
  ReInitChangeFov();
  return result;
}

// Works in three passes, each relying on the one before: loaded places plus margin, the two
// buttons set side by side, then everything moved level with the deck. Starting from the loaded
// places keeps repeated calls from adding up.
int CLevelFinishMenu::ReInitChangeFov() {
  const int count = GetChildCount();
  for (int i = 0; i < count; ++i) {
    zelgame::CGUIBaseObject* child = GetChildAt(i);
    if (!child) continue;
    child->LoadPosX();
    child->LoadPosZ();
    child->AddPositionX3D(0.0f);
    child->AddPositionZ3D(-gScreenMarginY);
  }
  auto* endButton = dynamic_cast<zelgame::CGUIButton*>(GetChild(L"BtnEndGame"));
  auto* continueButton = dynamic_cast<zelgame::CGUIButton*>(GetChild(L"BtnContinue"));
  if (!endButton || !continueButton) return 1;
  // Half the height between the buttons, taken before the end button's own z is overwritten. With
  // continue at -100 and end at 100, d is 100 and both finish at 0, midway between their old
  // heights.
  const float d = (continueButton->GetPosition3D().z - endButton->GetPosition3D().z) * -0.5f;
  endButton->SetPositionZ3D(continueButton->GetPosition3D().z);
  endButton->SetPositionX3D(continueButton->GetPosition3D().x - 270.0f);
  for (int i = 0; i < count; ++i) {
    zelgame::CGUIBaseObject* child = GetChildAt(i);
    if (!child) continue;
    child->AddPositionZ3D(d);
    child->AddPositionX3D(45.0f);
  }
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CZadezuved* table = players && islands ? islands->GetCurrentTable(players->GetCurrentIslandId()) : nullptr;
  if (!table) return 1;
  Vec3 deck = table->GetObjectPosition(L"Deck");
  if (CModelCache* cache = CModelCache::GetInstance()) {
    if (ITableModel* card = cache->FindModel(L"Card.ZELM", L"Card_Diamond_2")) {
      // The deck's z is in the table's own units; the card model's world matrix supplies the scale
      // and shift. Only z is converted, since only z is used for the move.
      const zelmath::Mat4<float> w = card->GetWorldMatrix3D();
      deck.z = deck.z * w.m22 + w.m32;
    }
  }
  if (deck.x == 0.0f && deck.y == 0.0f && deck.z == 0.0f) return 1;
  // Measured after the earlier passes, so that this shift puts the continue button exactly at the
  // deck's height and the other children keep their distance from it.
  const float dz = deck.z - continueButton->GetPosition3D().z;
  for (int i = 0; i < count; ++i)
    if (zelgame::CGUIBaseObject* child = GetChildAt(i)) child->AddPositionZ3D(dz);
  return 1;
}

HRESULT CLevelFinishMenu::Render() {
  const HRESULT result = CAnimatedWindow::Render();
  if (GetVisible()) m_greeting.Render();
  return result;
}

HRESULT CLevelFinishMenu::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  CShopWindow* shop = CShopWindow::Instance();
  // The flag is cleared before the call because OnContinue sets it again if the item count is
  // still below 1. Waiting for the shop to be hidden keeps the game from resuming underneath it.
  if (m_continuePending && shop && shop->IsPurchased() && !shop->GetVisible()) {
    m_continuePending = false;
    OnContinue();
  }
  if (!m_greeting.IsFinished()) {
    m_greeting.Update(frameTime);
    return 0;
  }
  return CAnimatedWindow::Update(frameTime, cursor);
}

void CLevelFinishMenu::OnContinue() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (players && players->GetItemCount(kContinueItem) >= 1) {
    players->SpendItem(kContinueItem, 1);
    if (CZadezuved* table = islands ? islands->GetCurrentTable(m_islandId) : nullptr) table->ContinueWithExtraCards();
    Hide();
    return;
  }
  // Kept until the purchase is seen in Update or the menu is shown again; the menu itself stays
  // open under the shop.
  m_continuePending = true;
  if (CShopWindow* shop = CShopWindow::Instance()) {
    shop->OpenForItem(kContinueItem);
    CWindowStack::GetInstance()->PushTop(shop);
  }
}

void CLevelFinishMenu::OnEndGame() {
  Hide();
  if (CFinishLevelWindow* finish = CFinishLevelWindow::Instance()) CWindowStack::GetInstance()->PushTop(finish);
}

}  // namespace Interface
