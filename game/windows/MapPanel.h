// Interface::CMapPanel, the strip of controls over the world map, the island maps and the levels:
// the map switch (island map to world map; in a level, after the leave-level question, back to the
// island map), the craft button with its glow and the menu button with its drop-down of three
// entries (leave, help, options). A pop-up window of layer 1 (takes the mouse only in a frame in
// which its update returns 3), shown in the game states 32, 16 and 8; a singleton loaded from
// Data/Interface/MapPanel.xml with the other windows.
//
// The form's lives and money bars are hidden at load and stay hidden; their labels are still
// kept up to date. Every element is looked up by name at load and skipped wherever it is missing.
// The left group of elements stays at the left screen edge, the right group at the right one.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIBaseObject;
class CMouseCursor;
}  // namespace zelgame

namespace Interface {

// One entry of the drop-down: its button with icon and highlight, sliding down from the menu
// button (open) and back up (closed). A new record has every field zero or none.
struct SDropdownItem {
  typedef zelmath::Vec3<float> Vec3;

  zelgame::CGUIBaseObject* button = nullptr;
  zelgame::CGUIBaseObject* icon = nullptr;
  zelgame::CGUIBaseObject* iconSel = nullptr;
  float offset = 0.0f;      // from the home height (0 closed)
  float openOffset = 0.0f;  // when fully open (negative: below)
  float progress = 0.0f;    // of the running slide, 0 to 1
  float homeHeight = 0.0f;  // z when closed
  float height = 0.0f;
  float gap = 0.0f;
  bool moving = false;
  bool open = false;

  // One frame of the slide: opening eases out over 0.4 s, closing is linear over 0.4 s.
  void Update(float frameTime);
  // The button, icon and highlight to the z given (x and y kept).
  void PlaceAt(float z);
};

class CMapPanel : public CAnimatedWindow, public CWindowSingleton<CMapPanel> {
 public:
  // Shows the number in "LblLivesNumber" and keeps it.
  void SetLivesCount(int32_t count);
  int32_t GetLivesCount() const { return m_livesCount; }
  // Closes the drop-down at once: every item home, closed and its button disabled.
  void ResetDropdownMenu();
  // The first item is out (or going out).
  bool IsDropdownOpen() const { return !m_items.empty() && m_items[0].open; }
  // Rescales and restacks the drop-down from the menu button (icons keep their scale).
  void SetDropdownScale(float scale);
  float GetDropdownScale() const { return m_dropdownScale; }
  // Shows or hides the map switch; shown, it slides in from the left in 0.5 s.
  void UpdateMapButton(bool hide);
  bool IsMapButtonWorld() const { return m_mapButtonWorld; }
  int32_t GetMapButtonUpdates() const { return m_mapButtonUpdates; }
  // "BtnMap", "BtnAddLives", "BtnMenu" and "BtnAddMoney" enabled (true) or disabled.
  void EnableButtons(bool enable);
  void DisableButtons() { EnableButtons(false); }
  // The place of the child button of that name, (0, 0, 0) when there is none. For
  // "BtnDropdownMunu2" the place where it rests with the drop-down open, open or not.
  zelmath::Vec3<float> GetButtonPosition(const std::wstring& name) const;
  // The place of "BtnMap"; (0, 0, 0) without it.
  zelmath::Vec3<float> GetMapButtonPosition() const;

  // The map switch: from the current player's island map to the world map; from a level, with
  // its music stopped, to the island's map, the level's decks emptied. The no-moves menu closes.
  static void ChangeMap();
  // The leave-game question's yes: the game state 9 is requested, which ends the main loop.
  static void QuitGame();
  // Opens the maker's web page in the browser (the os layer's opener); nothing is reported.
  static void OpenWebPage();
  static const char* WebPageAddress();

  // The commands.
  void OnChangeMap();
  void ConfirmExit();
  void OnMenuChangeState();
  void OnAddLives();
  void OnDropdownMenu(int entry);
  void OnCraft();

  // Counts and map switch from the current player and scene.
  void OnActivate() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Render() override;
  HRESULT ReInit() override;
  // Both groups back to their edges, the drop-down after the menu button. Always 1.
  int ReInitChangeFov() override;

  const std::vector<SDropdownItem>& GetDropdownItems() const { return m_items; }
  float GetGlowPhase() const { return m_glowPhase; }
  float GetArrowOffset() const { return m_arrowOffset; }
  bool IsMapSwitchSliding() const { return m_mapSliding; }
  bool IsClickTaken() const { return m_clickTaken; }
  // The craft glow's strength this frame (0 when it is not drawn).
  float GetGlowStrength() const;

 protected:
  friend class CWindowSingleton<CMapPanel>;
  CMapPanel();
  ~CMapPanel() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  zelgame::CGUIBaseObject* Element(const wchar_t* name) const;
  static void Show(zelgame::CGUIBaseObject* element, bool visible);
  void UpdateMapSlide(float frameTime);
  void UpdateDropdown(float frameTime);
  void PlaceArrow();
  bool GlowWanted() const;
  void DrawOnTop(zelgame::CGUIBaseObject* element);

  std::vector<zelgame::CGUIBaseObject*> m_leftGroup;
  std::vector<zelgame::CGUIBaseObject*> m_rightGroup;
  std::vector<SDropdownItem> m_items;
  int32_t m_livesCount = 0;
  bool m_mapButtonWorld = false;
  int32_t m_mapButtonUpdates = 0;
  float m_dropdownScale = 1.0f;
  bool m_clickTaken = false;
  float m_verticalOffset = 0.0f;
  float m_glowPhase = 0.0f;
  bool m_mapSliding = false;
  float m_mapSlide = 1.0f;
  zelmath::Vec3<float> m_mapHome[3];
  float m_arrowOffset = 0.0f;
  float m_arrowPhase = 0.0f;
};

}  // namespace Interface
