// Interface::CUserMenuWindow, the player profiles: the players' names in 5 slots 46 units apart,
// a highlight under the selected one, and OK (play as the selected player), cancel, create and
// delete. A pop-up window of layer 4 (takes the mouse from all below it), shown in the game
// states 16 and 32; a singleton loaded from Data/Interface/UserMenuWindow.xml with the other
// windows. The players manager fills the names at start (AddUserName); the window keeps only
// the list it shows, the players and their files stay with the manager.
//
// A deletion of the current player leaves the manager's first remaining player current: the OK
// or cancel that closes the list then enters the game for that player, so that no scene goes
// on showing the deleted one. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIBaseObject;
}

namespace Interface {

class CUserMenuWindow : public CAnimatedWindow, public CWindowSingleton<CUserMenuWindow> {
 public:
  static const int kSlotCount = 5;

  // Appends the name to the list, shows it in its slot (a sixth and later name has none) and
  // selects it.
  void AddUserName(const std::wstring& name);
  const std::vector<std::wstring>& GetUserNames() const { return m_names; }
  // Index of the selected name (a slot without a name may be selected); -1 when the list is
  // empty after a deletion.
  int GetSelected() const { return m_selected; }
  bool IsDeleted() const { return m_deleted; }

  // The selection moves to the current player's slot; then the window base's show.
  void Show(CWSBase* previousTop) override;
  // The slots show the names (empty slots hidden) and the highlight follows the selection.
  void OnActivate() override;

  // The commands.
  void OnLabel(int slot);
  void OnOk();
  void OnCancel();
  void OnCreate();
  void OnDelete();
  // The delete question's yes: the selected player and its files removed.
  static void DeleteSelectedPlayer();

 protected:
  friend class CWindowSingleton<CUserMenuWindow>;
  CUserMenuWindow();
  ~CUserMenuWindow() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void UpdateHighlight();
  // The player the manager made current after a deletion of the current one enters the game.
  void EnterAfterDeletion();
  static void Notice(const wchar_t* title, const wchar_t* text);

  zelgame::CGUIBaseObject* m_labels[kSlotCount] = {};
  std::vector<std::wstring> m_names;
  bool m_deleted = false;
  bool m_currentDeleted = false;
  int m_selected = 0;
};

}  // namespace Interface
