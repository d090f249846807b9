#include "windows/ShopWindow.h"

namespace Interface {

CShopWindow::CShopWindow() {
  m_layer = 4;
  m_states = {32, 8};
}

}  // namespace Interface
