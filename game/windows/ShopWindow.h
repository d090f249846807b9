// Interface::CShopWindow, the shop: one item bought for stars. A game window of layer 4 (takes the
// mouse from all below it), shown in the game states 32, 8; a singleton loaded from its form file
// with the other windows.
//
// A window that needs an item the player lacks opens the shop on it (OpenForItem) and pushes it;
// after a purchase the purchased flag is set and the shop hides, and the waiting window goes on
// once it sees the flag with the shop hidden. Until the shop sells anything its pushed shell
// hides on its next update, having bought nothing.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CShopWindow : public CWSBase, public CWindowSingleton<CShopWindow> {
 public:
  // The item offered (its id); the purchased flag cleared.
  void OpenForItem(int32_t itemId);
  int32_t GetItem() const { return m_item; }
  bool IsPurchased() const { return m_purchased; }
  // A purchase of the offered item was made (or, false, none).
  void SetPurchased(bool purchased) { m_purchased = purchased; }
  // How often OpenForItem ran.
  int GetOpenCount() const { return m_openCount; }
  // The shell hides at once.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;

 protected:
  friend class CWindowSingleton<CShopWindow>;
  CShopWindow();
  ~CShopWindow() override = default;

 private:
  int32_t m_item = 0;
  bool m_purchased = false;
  int m_openCount = 0;
};

}  // namespace Interface
