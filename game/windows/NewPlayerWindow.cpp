/*
 * Turns a typed name into a new player and an entry in the profiles list. OnOk tests the name in a
 * fixed order: already in use, not storable, then creation with a second look to confirm it. Each
 * refusal shows a notice and returns before Hide, so the typed name stays in the field for
 * correction.
 */
#include "windows/NewPlayerWindow.h"

#include <string>

#include "core/DebugLog.h"
#include "core/ScriptFunctions.h"
#include "gui/GUIButton.h"
#include "interface/WindowStack.h"
#include "progress/PlayerManager.h"
#include "widgets/GUIEditBox.h"
#include "windows/MsgWindow.h"
#include "windows/UserMenuWindow.h"

namespace Interface {

namespace {
const wchar_t kMessageGroup[] = L"k_message_window";
const wchar_t kSource[] = L"NewPlayerWindow";
const int kMaxNameLength = 9;

// Mode 0 leaves one central button and no callbacks, as a notice needs no answer. Without a
// message box the refusal goes unshown, but OnOk still stops.
void Notice(const wchar_t* title, const wchar_t* text) {
  CMsgWindow* box = CMsgWindow::Instance();
  if (!box) return;
  box->SetTextKey(text, kMessageGroup);
  box->SetTitleKey(title, kMessageGroup);
  box->SetButtonMode(0);
  CWindowStack::GetInstance()->PushTop(box);
}
}  // namespace

CNewPlayerWindow::CNewPlayerWindow() {
  m_layer = 4;
  m_states = {16, 32};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"UserNMOk", +[](const zelgame::CBaseObject*) {
    if (CNewPlayerWindow* w = Instance()) w->OnOk();
  });
  script->AddCommand(L"UserNMClose", +[](const zelgame::CBaseObject*) {
    if (CNewPlayerWindow* w = Instance()) w->OnClose();
  });
}

HRESULT CNewPlayerWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_okButton = dynamic_cast<zelgame::CGUIButton*>(GetChild(L"BOk"));
  m_nameField = dynamic_cast<zelgame::CGUIEditBox*>(GetChild(L"EditName"));
  if (m_nameField) m_nameField->SetMaxInputChar(kMaxNameLength);
  // OK starts disabled; Update enables it once the field holds text.
  if (m_okButton) m_okButton->SetEnable(0);
  return result;
}

void CNewPlayerWindow::Show(CWSBase* previousTop) {
  if (m_nameField) {
    m_nameField->SetText(L"");
    m_nameField->SetFocus(1);
  }
  CAnimatedWindow::Show(previousTop);
}

HRESULT CNewPlayerWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  // Runs before the base's update, so that input handled there meets a button state that fits the
  // text.
  if (m_nameField && m_okButton) m_okButton->SetEnable(m_nameField->GetTextLength() > 0 ? 1 : 0);
  return CAnimatedWindow::Update(frameTime, cursor);
}

void CNewPlayerWindow::OnOk() {
  std::wstring name;
  // A missing field or null text leaves the name empty, and the checks below decide on it.
  if (m_nameField && m_nameField->GetText()) name = m_nameField->GetText();
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return;
  if (players->PlayerExists(name)) {
    Notice(L"t_exist_user_title", L"t_exist_user_text");
    return;
  }
  // A name the manager cannot store (it would not name a file of the save folder) is never
  // listed: a slot without a player would appear.
  if (!CPlayerManager::IsValidPlayerName(name)) {
    ZEL_LOG_WARNING("", kSource, L"New player name refused: %ls", name.c_str());
    Notice(L"t_wrong_user_title", L"t_wrong_user_text");
    return;
  }
  players->CreatePlayer(name);
  // No result is taken from CreatePlayer, so the manager is asked again; a player that wasn't made
  // must not reach the profiles list.
  if (!players->PlayerExists(name)) {
    Notice(L"t_wrong_user_title", L"t_wrong_user_text");
    return;
  }
  if (CUserMenuWindow* menu = CUserMenuWindow::Instance()) {
    menu->AddUserName(name);
    menu->OnActivate();
  }
  Hide();
}

}  // namespace Interface
