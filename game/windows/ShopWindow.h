// Interface::CShopWindow, the shop: a count of one item (lives or a bonus) bought for stars. A
// pop-up window of layer 4 (takes the mouse from all below it), shown in the game states 32 and
// 8; a singleton loaded from Data/Interface/ShopWindow.xml with the other windows.
//
// A window that needs an item the player lacks opens the shop on it (OpenForItem) and pushes it;
// the shop shows the item's picture and description, the count with minus and plus, the stars
// the player has and the total. A purchase spends the stars, adds the items, hides the shop,
// refreshes the in-level panel, the player panel and the map panel and sets the purchased flag
// (cleared by the next Show); the waiting window goes on once it sees the flag with the shop
// hidden. Too few stars: a notice over the open shop. An item without a price (none in the
// balance data, or below 0) is never sold: the refusal is logged and nothing changes. The total
// is worked in 64 bits. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIBaseObject;
class CGUILabel;
}  // namespace zelgame

namespace Interface {

struct SShopItem {
  int32_t price = 0;  // a unit, in stars; -1 without one
  std::wstring descriptionKey;
  std::wstring iconName;
};

class CShopWindow : public CAnimatedWindow, public CWindowSingleton<CShopWindow> {
 public:
  // The item offered, count 1, the player's stars read; the view refreshed.
  void OpenForItem(int32_t itemId);
  int32_t GetItem() const { return m_item; }
  int32_t GetCount() const { return m_count; }
  int32_t GetStars() const { return m_stars; }
  bool IsPurchased() const { return m_purchased; }
  // A purchase of the offered item was made (or, false, none).
  void SetPurchased(bool purchased) { m_purchased = purchased; }
  // How often OpenForItem ran.
  int GetOpenCount() const { return m_openCount; }
  // The total of the count: count x unit price.
  int64_t GetTotal() const;
  const std::map<int32_t, SShopItem>& GetItems() const { return m_items; }

  // The window base's show; the purchased flag cleared.
  void Show(CWSBase* previousTop) override;
  // Count, total, stars, description and the offered item's picture.
  void OnActivate() override;
  void ReLoadTexts() override;

  void OnCancel() { Hide(); }
  void OnBuy();
  void OnPlus();
  void OnMinus();

 protected:
  friend class CWindowSingleton<CShopWindow>;
  CShopWindow();
  ~CShopWindow() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  SShopItem& Offered() { return m_items[m_item]; }
  // The label's x set, then its text with the first '8' replaced by the number and the first
  // '$' after that by U+2195; a text without '8' leaves the label as it was.
  void SetNumberText(const wchar_t* label, float x, const wchar_t* key, int64_t number);
  void SetHaveText(int64_t stars) { SetNumberText(L"LblHaveText", 7.0f, L"t_sw_have", stars); }
  void SetPriceText(int64_t price) { SetNumberText(L"LblBuyText", 75.0f, L"t_sw_buyFor", price); }
  void ShowCount();

  std::map<int32_t, SShopItem> m_items;
  zelgame::CGUILabel* m_countLabel = nullptr;
  zelgame::CGUILabel* m_descriptionLabel = nullptr;
  zelgame::CGUIBaseObject* m_minusButton = nullptr;
  zelgame::CGUIBaseObject* m_videoButton = nullptr;
  int32_t m_count = 0;
  int32_t m_stars = 0;
  bool m_purchased = false;
  int32_t m_item = -1;
  int m_openCount = 0;
};

}  // namespace Interface
