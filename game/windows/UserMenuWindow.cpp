/*
 * Runs the list of player profiles: script commands from the window's buttons reach the On
 * handlers, which change the names and the selection here and leave the players themselves to the
 * manager. Notices and the delete question go out as a message window pushed on the window stack,
 * and a yes comes back later through a static callback. A deletion only sets two flags; OK or
 * cancel acts on them when the list closes, so the game is entered once, for the player chosen
 * last.
 */
#include "windows/UserMenuWindow.h"

#include <cstdio>

#include "core/ScriptFunctions.h"
#include "gui/GUILabel.h"
#include "interface/WindowStack.h"
#include "progress/PlayerManager.h"
#include "windows/CentralMapPanel.h"
#include "windows/Delegate.h"
#include "windows/MsgWindow.h"
#include "windows/NewPlayerWindow.h"

namespace Interface {

namespace {
const wchar_t kMessageGroup[] = L"k_message_window";
const float kSlotStep = 46.0f;
}  // namespace

CUserMenuWindow::CUserMenuWindow() {
  m_layer = 4;
  m_states = {16, 32};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  // The unary plus turns each captureless lambda into a plain function pointer. The window is
  // looked up when the command fires, through Instance and not GetInstance, so a command after the
  // window's destruction does nothing and makes no new one.
  script->AddCommand(L"UMW_Label1", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnLabel(0);
  });
  script->AddCommand(L"UMW_Label2", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnLabel(1);
  });
  script->AddCommand(L"UMW_Label3", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnLabel(2);
  });
  script->AddCommand(L"UMW_Label4", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnLabel(3);
  });
  script->AddCommand(L"UMW_Label5", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnLabel(4);
  });
  script->AddCommand(L"UMW_Ok", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnOk();
  });
  script->AddCommand(L"UMW_Cancel", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnCancel();
  });
  script->AddCommand(L"UMW_Create", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnCreate();
  });
  script->AddCommand(L"UMW_Delete", +[](const zelgame::CBaseObject*) {
    if (CUserMenuWindow* w = Instance()) w->OnDelete();
  });
}

HRESULT CUserMenuWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  for (int i = 0; i < kSlotCount; ++i) {
    wchar_t name[16];
    // swprintf takes its limit in characters, not bytes, hence the division. "LblName5" with its
    // terminator needs 9 of the 16.
    std::swprintf(name, sizeof name / sizeof name[0], L"LblName%d", i + 1);
    m_labels[i] = GetChild(name);
  }
  if (m_labels[0]) {
    // The first label's saved height anchors the column: from 200 the slots stand at 200, 154,
    // 108, 62 and 16.
    const float top = m_labels[0]->GetSavePosZ();
    for (int i = 0; i < kSlotCount; ++i)
      if (m_labels[i]) m_labels[i]->SetPositionZ3D(top - kSlotStep * float(i));
  }
  // Names added while the label pointers were still null get their text and visibility here.
  OnActivate();
  return result;
}

void CUserMenuWindow::AddUserName(const std::wstring& name) {
  m_names.push_back(name);
  const int i = static_cast<int>(m_names.size()) - 1;
  if (i < kSlotCount && m_labels[i]) {
    m_labels[i]->SetVisible(1);
    if (auto* label = dynamic_cast<zelgame::CGUILabel*>(m_labels[i])) label->SetText(name.c_str());
  }
  m_selected = i;
  UpdateHighlight();
}

void CUserMenuWindow::UpdateHighlight() {
  zelgame::CGUIBaseObject* highlight = GetChild(L"BkgNameBack");
  if (!highlight) return;
  // The range check comes before the array access, since a sixth name makes the selection 5, which
  // has no label.
  if (m_selected >= 0 && m_selected < kSlotCount && m_labels[m_selected]) {
    highlight->SetVisible(1);
    highlight->SetPositionZ3D(m_labels[m_selected]->GetPosition3D().z);
  } else if (m_selected == -1) {
    highlight->SetVisible(0);
  }
}

void CUserMenuWindow::Show(CWSBase* previousTop) {
  if (CPlayerManager* players = CPlayerManager::GetInstance()) {
    const std::wstring current = players->GetCurrentPlayerName();
    for (size_t i = 0; i < m_names.size(); ++i) {
      // The first equal name wins; when none matches, the earlier selection stays.
      if (m_names[i] != current) continue;
      m_selected = static_cast<int>(i);
      UpdateHighlight();
      break;
    }
  }
  OnActivate();
  CAnimatedWindow::Show(previousTop);
}

void CUserMenuWindow::OnActivate() {
  for (int i = 0; i < kSlotCount; ++i) {
    if (!m_labels[i]) continue;
    if (size_t(i) < m_names.size()) {
      m_labels[i]->SetVisible(1);
      // The labels are kept as base objects, enough for place and visibility; only the text needs
      // the cast, and a child of another type is left without text.
      if (auto* label = dynamic_cast<zelgame::CGUILabel*>(m_labels[i])) label->SetText(m_names[size_t(i)].c_str());
    } else {
      m_labels[i]->SetVisible(0);
    }
  }
  UpdateHighlight();
}

void CUserMenuWindow::Notice(const wchar_t* title, const wchar_t* text) {
  CMsgWindow* box = CMsgWindow::Instance();
  if (!box) return;
  box->SetTextKey(text, kMessageGroup);
  box->SetTitleKey(title, kMessageGroup);
  box->SetButtonMode(0);
  CWindowStack::GetInstance()->PushTop(box);
}

void CUserMenuWindow::OnLabel(int slot) {
  // The slot is not compared with the number of names, so code that indexes the names with the
  // selection has to check the range first, as OnOk and DeleteSelectedPlayer do.
  m_selected = slot;
  UpdateHighlight();
}

void CUserMenuWindow::EnterAfterDeletion() {
  if (!m_currentDeleted) return;
  m_currentDeleted = false;
  m_deleted = false;
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (players && players->GetPlayerCount() > 0) players->SelectPlayer(players->GetCurrentPlayerName());
}

void CUserMenuWindow::OnOk() {
  if (m_names.empty()) {
    Notice(L"t_miss_users_title", L"t_miss_users_text");
  } else {
    CPlayerManager* players = CPlayerManager::GetInstance();
    if (players && m_selected >= 0 && size_t(m_selected) < m_names.size()) {
      const std::wstring& name = m_names[size_t(m_selected)];
      // Choosing the player who is already current needs no new entry, except after a deletion.
      // With A current and B next, deleting A makes B both current and selected, and only
      // m_deleted lets the call through. Both flags are cleared first, so that EnterAfterDeletion
      // below returns at once and does not enter B a second time.
      if (name != players->GetCurrentPlayerName() || m_deleted) {
        m_deleted = false;
        m_currentDeleted = false;
        players->SelectPlayer(name);
      }
    }
    // Still needed when an empty slot is selected: the block above is then skipped, and this
    // enters the manager's current player if the former one was deleted.
    EnterAfterDeletion();
    Hide();
  }
  if (CCentralMapPanel* panel = CCentralMapPanel::Instance()) panel->OnActivate();
}

void CUserMenuWindow::OnCancel() {
  if (m_names.empty()) {
    Notice(L"t_miss_users_title", L"t_miss_users_text");
    return;
  }
  EnterAfterDeletion();
  if (CCentralMapPanel* panel = CCentralMapPanel::Instance()) panel->OnActivate();
  Hide();
}

void CUserMenuWindow::OnCreate() {
  if (m_names.size() >= size_t(kSlotCount)) {
    Notice(L"t_many_users_title", L"t_many_users_text");
    return;
  }
  if (CNewPlayerWindow* window = CNewPlayerWindow::GetInstance()) CWindowStack::GetInstance()->PushTop(window);
}

void CUserMenuWindow::OnDelete() {
  if (m_names.empty()) {
    Notice(L"t_miss_users_title", L"t_miss_users_text");
    return;
  }
  CMsgWindow* box = CMsgWindow::Instance();
  if (!box) return;
  box->SetTextKey(L"t_delete_user_text", kMessageGroup);
  box->SetTitleKey(L"t_delete_user_title", kMessageGroup);
  box->SetButtonMode(1);
  // The answer arrives after this method has returned, so the callback is static, finds the window
  // again and uses the selection of that moment.
  box->AddLeftCallback(NewStaticDelegate(&CUserMenuWindow::DeleteSelectedPlayer));
  CWindowStack::GetInstance()->PushTop(box);
}

void CUserMenuWindow::DeleteSelectedPlayer() {
  CUserMenuWindow* w = Instance();
  if (!w) return;
  if (w->m_selected >= 0 && size_t(w->m_selected) < w->m_names.size()) {
    // A copy, because the erase below destroys the element it comes from.
    const std::wstring name = w->m_names[size_t(w->m_selected)];
    if (CPlayerManager* players = CPlayerManager::GetInstance()) {
      // Compared before DeletePlayer, which can change who the current player is.
      if (name == players->GetCurrentPlayerName()) w->m_currentDeleted = true;
      players->DeletePlayer(name);
    }
    w->m_names.erase(w->m_names.begin() + w->m_selected);
  }
  w->m_selected = 0;
  w->m_deleted = true;
  if (w->m_names.empty()) w->m_selected = -1;
  // The names after the erased one move up a slot: deleting B from A, B, C puts C in the second
  // slot and hides the third.
  w->OnActivate();
}

}  // namespace Interface
