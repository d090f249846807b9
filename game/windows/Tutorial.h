// Interface::CTutorial, the tutorial overlay. A game window of layer 256, shown in the game states
// 8, 16, 32; a singleton loaded from its form file with the other windows. Its steps are not
// built yet: NextStep only counts the requests to advance.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CTutorial : public CWSBase, public CWindowSingleton<CTutorial> {
 public:
  // The tutorial moves on past the step that waited for the player.
  void NextStep() { ++m_nextStepCount; }
  int GetNextStepCount() const { return m_nextStepCount; }

 protected:
  friend class CWindowSingleton<CTutorial>;
  CTutorial();
  ~CTutorial() override = default;

 private:
  int m_nextStepCount = 0;
};

}  // namespace Interface
