// Interface::CGamePanel, the in-level panel: points scale, stars, combo and bonus buttons. A game
// window of layer 1 (takes the mouse only when its update says so), shown in the game states 8; a
// singleton loaded from its form file with the other windows.
#pragma once

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CGamePanel : public CWSBase, public CWindowSingleton<CGamePanel> {
 public:
  // The points at which the third star is reached: 0.9 of the full points scale (0 before a
  // level has set the scale).
  int GetPointsForThreeStars() const { return static_cast<int>(m_fullScalePoints * 0.9f); }
  // A new level on the panel: the points of its full points scale (the table sets it at a deal).
  void ResetScales(int fullScalePoints) { m_fullScalePoints = fullScalePoints; }

 protected:
  friend class CWindowSingleton<CGamePanel>;
  CGamePanel();
  ~CGamePanel() override = default;
  int m_fullScalePoints = 0;
};

}  // namespace Interface
