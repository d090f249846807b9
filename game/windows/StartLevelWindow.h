// Interface::CStartLevelWindow, the level start window the island map opens on a level point. A
// pop-up window of layer 4 (takes the mouse from all below it), shown in the game states 32, 16;
// a singleton loaded from its form file with the other windows. It offers the island's current
// level: its title with the number, the player's best score and the stars earned there; "LSW_Play"
// switches to the island's level scene (and moves the tutorial on while it runs), "LSW_Close"
// closes. The opener sets the island, the start point (the clicked level point) and the end point
// (the origin), then pushes it. Missing elements are skipped. Main thread only.
#pragma once

#include <cstdint>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CStartLevelWindow : public CAnimatedWindow, public CWindowSingleton<CStartLevelWindow> {
 public:
  void SetIslandId(int32_t islandId) { m_islandId = islandId; }
  int32_t GetIslandId() const { return m_islandId; }
  int32_t GetStarCount() const { return m_starCount; }

  // The level's stars, best score and title, then the window base's Show.
  void Show(CWSBase* previousTop) override;
  void ReLoadTexts() override;
  int ReInitChangeFov() override { return 1; }

  void OnPlay();
  void OnClose() { Hide(); }
  // The island's level scene entered, the window closed.
  void StartLevel();

 protected:
  friend class CWindowSingleton<CStartLevelWindow>;
  CStartLevelWindow();
  ~CStartLevelWindow() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void SetTitle();

  zelgame::CGUIBaseObject* m_starIcons[3] = {};
  zelgame::CGUIBaseObject* m_titleLabel = nullptr;
  int32_t m_islandId = 0;
  int32_t m_starCount = 0;
};

}  // namespace Interface
