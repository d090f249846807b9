// Interface::CMsgWindow, the game's one message box: a title, a text and either one central
// button or a left and a right button. A pop-up window of layer 4 (takes the mouse from all below
// it), shown in the game states 16, 32 and 8; a singleton loaded from its form file with the
// other windows. The caller sets the text and title keys, the button mode and, for questions,
// the callbacks of the left button ("yes"), then pushes the window.
//
// The window owns its left callbacks. Setting a new button mode deletes, unrun, the callbacks
// still attached from an earlier question, so that a replaced question never runs its "yes" on
// a later one; callers set the mode before they attach theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/AnimatedWindow.h"
#include "windows/Delegate.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIBaseObject;
}

namespace Interface {

class CMsgWindow : public CAnimatedWindow, public CWindowSingleton<CMsgWindow> {
 public:
  typedef std::vector<IDelegate0<void>*> CallbackList;

  // The key and its group; "LblText" shows the key's text (empty for an unknown key).
  void SetTextKey(const std::wstring& key, const std::wstring& group);
  // The same for the title and "LblTitle".
  void SetTitleKey(const std::wstring& key, const std::wstring& group);
  // 0 the central button, 1 yes and no, 2 rate and later; another mode is only stored. Deletes
  // any callbacks still attached, unrun.
  void SetButtonMode(int32_t mode);
  // Appends the delegate (owned from now on); null is ignored.
  void AddLeftCallback(IDelegate0<void>* callback);
  // The GUI base's, then the title, the text and, in modes 1 and 2, the two button texts again.
  void ReLoadTexts() override;

  // The pop-up base's; then Escape released while the window is open answers as the right
  // button ("no", "later") does, or as the central one in mode 0, and is used up for the frame.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;

  // The three buttons' commands ("MSGW_Left", "MSGW_Central", "MSGW_Right").
  void OnLeft();
  void OnCentral();
  void OnRight();

  int32_t GetButtonMode() const { return m_buttonMode; }
  const std::wstring& GetTextKey() const { return m_textKey; }
  const std::wstring& GetTitleKey() const { return m_titleKey; }
  size_t GetCallbackCount() const { return m_leftCallbacks ? m_leftCallbacks->size() : 0; }

 protected:
  friend class CWindowSingleton<CMsgWindow>;
  CMsgWindow();
  ~CMsgWindow() override;
  // The pop-up base's, then the five elements by name.
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void SetLabelText(zelgame::CGUIBaseObject* label, const wchar_t* text);
  void SetButtonText(zelgame::CGUIBaseObject* button, const wchar_t* key);
  void ApplyButtonTexts();
  // Takes the list out of the window (null when there is none).
  CallbackList* DetachCallbacks();
  static void DeleteCallbacks(CallbackList* list);

  int32_t m_buttonMode = 0;
  std::wstring m_textKey;
  std::wstring m_textGroup;
  std::wstring m_titleKey;
  std::wstring m_titleGroup;
  zelgame::CGUIBaseObject* m_titleLabel = nullptr;
  zelgame::CGUIBaseObject* m_textLabel = nullptr;
  zelgame::CGUIBaseObject* m_leftButton = nullptr;
  zelgame::CGUIBaseObject* m_centralButton = nullptr;
  zelgame::CGUIBaseObject* m_rightButton = nullptr;
  CallbackList* m_leftCallbacks = nullptr;
};

}  // namespace Interface
