// Interface::CNewPlayerWindow, the window that asks for the name of a new player: the name field
// "EditName" (at most 9 characters) and "BOk", which stays disabled while the field is empty. A
// pop-up window of layer 4 (takes the mouse from all below it), shown in the game states 16 and
// 32; a singleton loaded from Data/Interface/UserNameMenu.xml with the other windows.
//
// OK creates the player (a default player with its save file) and lists it in the profiles,
// selected; a name in use, or one the players manager refuses (one that cannot name its save
// files), gets a notice instead and the window stays open. Main thread only.
#pragma once

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIButton;
class CGUIEditBox;
}  // namespace zelgame

namespace Interface {

class CNewPlayerWindow : public CAnimatedWindow, public CWindowSingleton<CNewPlayerWindow> {
 public:
  // The field emptied and focused; then the window base's show.
  void Show(CWSBase* previousTop) override;
  // OK enabled only while the field holds a character; then the pop-up base.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;

  void OnOk();
  void OnClose() { Hide(); }

  zelgame::CGUIEditBox* GetNameField() const { return m_nameField; }
  zelgame::CGUIButton* GetOkButton() const { return m_okButton; }

 protected:
  friend class CWindowSingleton<CNewPlayerWindow>;
  CNewPlayerWindow();
  ~CNewPlayerWindow() override = default;
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  zelgame::CGUIButton* m_okButton = nullptr;
  zelgame::CGUIEditBox* m_nameField = nullptr;
};

}  // namespace Interface
