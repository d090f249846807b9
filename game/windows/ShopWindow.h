// Interface::CShopWindow, the shop: one item bought for stars. A game window of layer 4 (takes the
// mouse from all below it), shown in the game states 32, 8; a singleton loaded from its form file
// with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CShopWindow : public CWSBase, public CWindowSingleton<CShopWindow> {
 protected:
  friend class CWindowSingleton<CShopWindow>;
  CShopWindow();
  ~CShopWindow() override = default;
};

}  // namespace Interface
