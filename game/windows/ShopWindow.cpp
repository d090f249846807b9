/*
 * Sells a chosen count of one item for stars. LoadProperty joins the key table with the balance
 * prices into the item map, which the later steps read by item id. OpenForItem picks the item,
 * resets the count and takes a snapshot of the player's stars, and both the display and the
 * affordability test use that snapshot. Script commands drive the count and the purchase, and each
 * count change goes through ShowCount so that the number and the total stay in step. OnBuy makes
 * its checks before it touches the player's items.
 */
#include "windows/ShopWindow.h"

#include <cinttypes>
#include <cstdio>

#include "core/DebugLog.h"
#include "core/ScriptFunctions.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "progress/BalanceManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "windows/CentralMapPanel.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/WindowSound.h"

namespace Interface {

namespace {

const wchar_t kSource[] = L"ShopWindow";
const wchar_t kShopGroup[] = L"k_shop_window";
const wchar_t kMessageGroup[] = L"k_message_window";

const struct {
  int32_t id;
  const wchar_t* key;
} kItemKeys[] = {{1, L"t_sw_description_1"},     {2, L"t_sw_description_2"},     {3, L""},
                 {101, L"t_sw_description_101"}, {102, L"t_sw_description_102"}, {103, L"t_sw_description_103"},
                 {104, L"t_sw_description_104"}, {105, L"t_sw_description_105"}, {201, L""},
                 {202, L""},                     {203, L""}};

// Never returns null: a missing text manager, an empty key or an unknown text gives an empty
// string. SetNumberText relies on this, since it builds a std::wstring straight from the result.
const wchar_t* Text(const wchar_t* group, const std::wstring& key) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts && !key.empty() ? texts->GetText(group, key.c_str()) : nullptr;
  return text ? text : L"";
}

}  // namespace

CShopWindow::CShopWindow() {
  m_layer = 4;
  m_states = {32, 8};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  // The handlers capture nothing, so the unary plus can turn them into plain function pointers.
  // Each looks the window up when it fires and does nothing if there is no instance.
  script->AddCommand(L"SW_Cancel", +[](const zelgame::CBaseObject*) {
    if (CShopWindow* w = Instance()) w->OnCancel();
  });
  script->AddCommand(L"SW_Buy", +[](const zelgame::CBaseObject*) {
    if (CShopWindow* w = Instance()) w->OnBuy();
  });
  script->AddCommand(L"SW_Plus", +[](const zelgame::CBaseObject*) {
    if (CShopWindow* w = Instance()) w->OnPlus();
  });
  script->AddCommand(L"SW_Minus", +[](const zelgame::CBaseObject*) {
    if (CShopWindow* w = Instance()) w->OnMinus();
  });
  script->AddCommand(L"BtnUnityVideo", +[](const zelgame::CBaseObject*) {});
}

HRESULT CShopWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  // The base load runs first, because the GetChild lookups below need the children it creates.
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_countLabel = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblItemsCount"));
  m_descriptionLabel = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblDescription"));
  m_minusButton = dynamic_cast<zelgame::CGUIButton*>(GetChild(L"BtnMinus"));
  m_videoButton = dynamic_cast<zelgame::CGUIButton*>(GetChild(L"BtnUnityVideo"));
  if (m_videoButton) m_videoButton->SetVisible(0);
  for (const auto& item : kItemKeys) m_items[item.id].descriptionKey = item.key;
  CBalanceManager* balance = CBalanceManager::GetInstance();
  for (auto& item : m_items) {
    // Without balance data the price becomes -1, which OnBuy refuses.
    item.second.price = balance ? balance->GetItemPrice(item.first) : -1;
    wchar_t name[32];
    // Item 101 gets the child name BkgIco_101, which OnActivate uses to find its picture.
    std::swprintf(name, sizeof name / sizeof name[0], L"BkgIco_%d", item.first);
    item.second.iconName = name;
  }
  return result;
}

int64_t CShopWindow::GetTotal() const {
  const auto found = m_items.find(m_item);
  const int64_t price = found == m_items.end() ? 0 : found->second.price;
  // The count is widened before the multiplication: 50000 at 50000 stars each is 2500000000, too
  // large for 32 bits.
  return int64_t(m_count) * price;
}

void CShopWindow::OpenForItem(int32_t itemId) {
  m_item = itemId;
  m_count = 1;
  CPlayerManager* players = CPlayerManager::GetInstance();
  m_stars = players ? players->GetItemCount(ITEM_STARS) : 0;
  // The count starts at its lowest value, so minus stays disabled until OnPlus raises it.
  if (m_minusButton) m_minusButton->SetEnable(0);
  ++m_openCount;
  OnActivate();
}

void CShopWindow::Show(CWSBase* previousTop) {
  CAnimatedWindow::Show(previousTop);
  m_purchased = false;
}

void CShopWindow::ShowCount() {
  if (m_countLabel) m_countLabel->SetText(m_count);
  SetPriceText(GetTotal());
}

void CShopWindow::OnActivate() {
  ShowCount();
  SetHaveText(m_stars);
  const SShopItem& offered = Offered();
  if (m_descriptionLabel) m_descriptionLabel->SetText(Text(kShopGroup, offered.descriptionKey));
  // Hides the pictures of all items first, since the one offered earlier may still be visible.
  for (const auto& item : m_items)
    if (zelgame::CGUIBaseObject* icon = GetChild(item.second.iconName.c_str())) icon->SetVisible(0);
  if (zelgame::CGUIBaseObject* icon = GetChild(offered.iconName.c_str())) icon->SetVisible(1);
}

void CShopWindow::ReLoadTexts() {
  zelgame::CGUIBaseObject::ReLoadTexts();
  // Uses find rather than Offered(), whose operator[] would add an entry for an unknown id.
  const auto found = m_items.find(m_item);
  if (found == m_items.end()) return;
  if (m_descriptionLabel) m_descriptionLabel->SetText(Text(kShopGroup, found->second.descriptionKey));
  SetPriceText(GetTotal());
  SetHaveText(m_stars);
}

void CShopWindow::SetNumberText(const wchar_t* labelName, float x, const wchar_t* key, int64_t number) {
  auto* label = dynamic_cast<zelgame::CGUILabel*>(GetChild(labelName));
  if (!label) return;
  // The position is set even when the text turns out to have no '8' and is left alone.
  label->SetPositionX3D(x);
  wchar_t digits[32];
  std::swprintf(digits, sizeof digits / sizeof digits[0], L"%" PRId64, number);
  std::wstring text = Text(kShopGroup, key);
  const size_t eight = text.find(L'8');
  if (eight == std::wstring::npos) return;
  // Replaces only the first '8', so digits of the number itself are not substituted again: "8 $"
  // with 1800 becomes "1800" followed by the arrow sign.
  text.replace(eight, 1, digits);
  const size_t dollar = text.find(L'$');
  if (dollar != std::wstring::npos) text[dollar] = L'\u2195';
  label->SetText(text.c_str());
}

void CShopWindow::OnPlus() {
  if (m_minusButton && m_count == 1) m_minusButton->SetEnable(1);
  // Stops at INT32_MAX, because a signed overflow would be undefined.
  if (m_count < INT32_MAX) ++m_count;
  ShowCount();
}

void CShopWindow::OnMinus() {
  --m_count;
  // Going from 2 to 1 disables minus; a call at 1 is clamped back to 1, so the count never falls
  // to zero here.
  if (m_count <= 1) {
    m_count = 1;
    if (m_minusButton) m_minusButton->SetEnable(0);
  }
  ShowCount();
}

void CShopWindow::OnBuy() {
  const SShopItem& offered = Offered();
  // Must come before the star check: a price of -1 with a count of 3 totals -3, which would pass
  // as affordable.
  if (offered.price < 0) {
    ZEL_LOG_WARNING("", kSource, L"Shop: item %d has no price; nothing is sold", m_item);
    return;
  }
  const int64_t total = GetTotal();
  CPlayerManager* players = CPlayerManager::GetInstance();
  const CPlayer* player = players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
  if (!player) return;
  // A record that lacks the item or the stars could not take the purchase: the stars would be
  // spent for nothing.
  if (!player->items.count(m_item) || !player->items.count(ITEM_STARS)) {
    ZEL_LOG_WARNING("", kSource, L"Shop: the player's record holds no item %d or no stars; nothing is sold", m_item);
    return;
  }
  // Compares with the stars read by OpenForItem. On a shortfall the shop stays open beneath the
  // message, with the chosen count kept.
  if (total > m_stars) {
    PlayWindowSound(L"Bonus_ispolzovat_nelzya");
    if (CMsgWindow* box = CMsgWindow::Instance()) {
      box->SetTextKey(L"t_not_enough_money", kMessageGroup);
      box->SetTitleKey(L"t_stroke_null_title", kMessageGroup);
      box->SetButtonMode(0);
      CWindowStack::GetInstance()->PushTop(box);
    }
    return;
  }
  PlayWindowSound(L"Pokupka");
  players->SetItemFlag(m_item);
  // The narrowing loses nothing, since the total was just found to be no more than m_stars, itself
  // an int32_t.
  players->SpendItem(ITEM_STARS, int32_t(total));
  players->AddItemCount(m_item, m_count);
  Hide();
  // The panels are refreshed after the items change, so that they can pick up the new counts.
  if (CGamePanel* panel = CGamePanel::Instance()) panel->OnActivate();
  if (CCentralMapPanel* panel = CCentralMapPanel::Instance()) panel->OnActivate();
  if (CMapPanel* panel = CMapPanel::Instance()) panel->OnActivate();
  // Set last, once the shop is hidden and the items are added, so a window waiting on the flag
  // finds the purchase complete.
  m_purchased = true;
}

}  // namespace Interface
