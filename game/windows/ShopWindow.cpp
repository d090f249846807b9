#include "windows/ShopWindow.h"

namespace Interface {

CShopWindow::CShopWindow() {
  m_layer = 4;
  m_states = {32, 8};
}

void CShopWindow::OpenForItem(int32_t itemId) {
  m_item = itemId;
  m_purchased = false;
  ++m_openCount;
}

HRESULT CShopWindow::Update(float, zelgame::CMouseCursor*) {
  if (GetVisible()) Hide();
  return 0;
}

}  // namespace Interface
