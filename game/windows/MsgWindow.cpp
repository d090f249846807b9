/*
 * Fills one reusable message box from text keys and carries the answer back to the code that
 * asked. Keys and groups are stored beside the labels, so ReLoadTexts can look every text up
 * again. The script commands find the window at the moment of the click and lead to OnLeft,
 * OnCentral or OnRight. The left callbacks sit in a heap list that is first detached from the
 * window and then either run and deleted or just deleted.
 */
#include "windows/MsgWindow.h"

#include "core/InputKeyboardWinPC.h"
#include "core/ScriptFunctions.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"

namespace Interface {

namespace {

const wchar_t kGroup[] = L"k_message_window";
const uint8_t kVkEscape = 0x1B;

// Falls back to an empty string when there is no text manager or no such text, so the setters
// below pass on a valid pointer.
const wchar_t* Text(const std::wstring& group, const std::wstring& key) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(group.c_str(), key.c_str()) : nullptr;
  return text ? text : L"";
}

void ShowElement(zelgame::CGUIBaseObject* element, bool shown) {
  if (element) element->SetVisible(shown ? 1 : 0);
}

}  // namespace

// The lambdas capture nothing, so the unary plus can turn them into plain function pointers. Each
// asks Instance() again on every call and does nothing while no window exists.
CMsgWindow::CMsgWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
  if (zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance()) {
    script->AddCommand(L"MSGW_Left", +[](const zelgame::CBaseObject*) {
      if (CMsgWindow* window = Instance()) window->OnLeft();
    });
    script->AddCommand(L"MSGW_Central", +[](const zelgame::CBaseObject*) {
      if (CMsgWindow* window = Instance()) window->OnCentral();
    });
    script->AddCommand(L"MSGW_Right", +[](const zelgame::CBaseObject*) {
      if (CMsgWindow* window = Instance()) window->OnRight();
    });
  }
}

CMsgWindow::~CMsgWindow() { DeleteCallbacks(DetachCallbacks()); }

// An element that comes back null is tolerated later: ShowElement tests for it, and dynamic_cast
// of a null pointer gives null.
HRESULT CMsgWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_titleLabel = GetChild(L"LblTitle");
  m_textLabel = GetChild(L"LblText");
  m_leftButton = GetChild(L"BtnLeft");
  m_centralButton = GetChild(L"BtnCentral");
  m_rightButton = GetChild(L"BtnRight");
  return result;
}

void CMsgWindow::SetLabelText(zelgame::CGUIBaseObject* label, const wchar_t* text) {
  if (auto* typed = dynamic_cast<zelgame::CGUILabel*>(label)) typed->SetText(text);
}

void CMsgWindow::SetButtonText(zelgame::CGUIBaseObject* button, const wchar_t* key) {
  if (auto* typed = dynamic_cast<zelgame::CGUIButton*>(button)) typed->SetText(Text(kGroup, key));
}

void CMsgWindow::SetTextKey(const std::wstring& key, const std::wstring& group) {
  m_textKey = key;
  m_textGroup = group;
  SetLabelText(m_textLabel, Text(group, key));
}

void CMsgWindow::SetTitleKey(const std::wstring& key, const std::wstring& group) {
  m_titleKey = key;
  m_titleGroup = group;
  SetLabelText(m_titleLabel, Text(group, key));
}

// Writes nothing in mode 0, so the central button keeps the caption it already has.
void CMsgWindow::ApplyButtonTexts() {
  if (m_buttonMode == 1) {
    SetButtonText(m_leftButton, L"t_mw_yes");
    SetButtonText(m_rightButton, L"t_mw_no");
  } else if (m_buttonMode == 2) {
    SetButtonText(m_leftButton, L"t_mw_rate");
    SetButtonText(m_rightButton, L"t_mw_later");
  }
}

// With a mode other than 0, 1 or 2 the buttons stay as the previous mode left them, yet attached
// callbacks are deleted all the same.
void CMsgWindow::SetButtonMode(int32_t mode) {
  m_buttonMode = mode;
  // A question replaced before it was answered must not answer a later one.
  DeleteCallbacks(DetachCallbacks());
  if (mode == 0) {
    ShowElement(m_leftButton, false);
    ShowElement(m_centralButton, true);
    ShowElement(m_rightButton, false);
  } else if (mode == 1 || mode == 2) {
    ShowElement(m_leftButton, true);
    ShowElement(m_centralButton, false);
    ShowElement(m_rightButton, true);
    ApplyButtonTexts();
  }
}

void CMsgWindow::AddLeftCallback(IDelegate0<void>* callback) {
  if (!callback) return;
  if (!m_leftCallbacks) m_leftCallbacks = new CallbackList();
  m_leftCallbacks->push_back(callback);
}

void CMsgWindow::ReLoadTexts() {
  zelgame::CGUIBaseObject::ReLoadTexts();
  SetLabelText(m_titleLabel, Text(m_titleGroup, m_titleKey));
  SetLabelText(m_textLabel, Text(m_textGroup, m_textKey));
  ApplyButtonTexts();
}

// Once detached, the member is null: a SetButtonMode call made by a running callback finds nothing
// to delete, and AddLeftCallback starts a fresh list.
CMsgWindow::CallbackList* CMsgWindow::DetachCallbacks() {
  CallbackList* list = m_leftCallbacks;
  m_leftCallbacks = nullptr;
  return list;
}

void CMsgWindow::DeleteCallbacks(CallbackList* list) {
  if (!list) return;
  for (IDelegate0<void>* callback : *list) delete callback;
  delete list;
}

void CMsgWindow::OnLeft() {
  // The window closes before the callbacks run, so that a message a callback puts into this
  // window and pushes stays open; the list is the window's no more while it runs.
  CallbackList* list = DetachCallbacks();
  Hide();
  if (list) {
    for (IDelegate0<void>* callback : *list) callback->Invoke();
  }
  // Deletes the delegates only after the last one has run. A list that a callback attached in the
  // meantime is a different one and survives.
  DeleteCallbacks(list);
}

HRESULT CMsgWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  const HRESULT result = CAnimatedWindow::Update(frameTime, cursor);
  zelcore::CBaseInputKeyboard* keys = zelcore::GlobalKeyboardExists() ? zelcore::CGlobalKeyboardGetInstance() : nullptr;
  // Escape counts only in the open state, so it can't answer a box that is still sliding in or
  // already closing.
  if (m_state == kOpen && keys && keys->IsVKey(kVkEscape, zelcore::KEY_STATE_RELEASED)) {
    // The scene below (the island map goes back to the world map on Escape) must not act on it.
    keys->ClearStateVKey(kVkEscape, zelcore::KEY_STATE_RELEASED);
    // Any mode but 0 is answered as a refusal, which drops the left callbacks without running
    // them.
    if (m_buttonMode == 0)
      OnCentral();
    else
      OnRight();
  }
  return result;
}

void CMsgWindow::OnCentral() { Hide(); }

void CMsgWindow::OnRight() {
  DeleteCallbacks(DetachCallbacks());
  Hide();
}

}  // namespace Interface
