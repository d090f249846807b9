// Interface::CCraftIco, the craft icon of the island map: the placed parts of the craft object. A
// game window of layer 1 (takes the mouse only when its update says so), shown in the game states
// 32; a singleton loaded from its form file with the other windows.
#pragma once

#include <cstdint>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CCraftIco : public CWSBase, public CWindowSingleton<CCraftIco> {
 public:
  // The label "LblText" reads the placed parts over 5 ("3/5"); nothing without the label.
  void SetCounter(int32_t count);

 protected:
  friend class CWindowSingleton<CCraftIco>;
  CCraftIco();
  ~CCraftIco() override = default;
};

}  // namespace Interface
