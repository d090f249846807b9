// Interface::CLevelFinishMenu, the no-moves menu of a stuck level. A pop-up window of layer 1
// (takes the mouse only when its update says so), shown in the game state 8; a singleton loaded
// from its form file with the other windows. The level scene fills the finish window with the
// lost result and pushes this menu: the no-possible-moves greeting plays first (1.25 s, the menu
// waiting invisible), then the menu opens beside the stock pile and offers to continue the same
// deal with 5 more stock cards for one item 103 ("LFM_Continue"; the shop when the player has
// none, the continuation following its purchase) or to end the level in the finish window
// ("LFM_EndGame"). Missing elements are skipped. Main thread only.
#pragma once

#include <cstdint>

#include "table/GreetingAnim.h"
#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUILabel;
}

namespace Interface {

class CLevelFinishMenu : public CAnimatedWindow, public CWindowSingleton<CLevelFinishMenu> {
 public:
  // The island whose level is stuck (-1 until set).
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }

  // The window base's Show, then the greeting with "Porazhenie".
  void Show(CWSBase* previousTop) override;
  // The count of item 103, then the layout.
  void OnActivate() override;
  HRESULT ReInit() override;
  // Every element back to its authored place, moved down by the vertical margin; then the end
  // button beside the continue button and the whole level with the stock pile. Always 1.
  int ReInitChangeFov() override;
  HRESULT Render() override;
  // A continuation retried once the shop closed after a purchase; the greeting alone while it
  // plays (0); then the pop-up base.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;

  void OnContinue();
  void OnEndGame();

  bool IsContinuePending() const { return m_continuePending; }
  const CGreetingAnim& GetGreeting() const { return m_greeting; }

 protected:
  friend class CWindowSingleton<CLevelFinishMenu>;
  CLevelFinishMenu();
  ~CLevelFinishMenu() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  zelgame::CGUILabel* m_bonusCountLabel = nullptr;
  CGreetingAnim m_greeting;
  int32_t m_islandId = -1;
  bool m_continuePending = false;
};

}  // namespace Interface
