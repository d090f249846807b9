// Scripted dialogs: the dialogs file, the bubble pool, the step queue and its per-frame walk.
#include "widgets/DialogManager.h"

#include <algorithm>
#include <utility>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/TextManager.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/Mislya.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\GUIExtention\\DialogManager";
const wchar_t* const kDefaultMove = L"Default";

// Folds only ASCII letters. The final test rejects prefixes: "Stop" against "Stops" leaves the
// loop at 4 with a letter still left in `b`.
bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

// Leaves `out` alone when the attribute cannot be read, so callers put the default there first.
void ReadFloat(const zelxml::TiXmlElement& e, const wchar_t* name, float& out) {
  float value = 0;
  if (e.AttributeUpper(name, &value)) out = value;
}

void ReadInt(const zelxml::TiXmlElement& e, const wchar_t* name, int32_t& out) {
  int value = 0;
  if (e.AttributeUpper(name, &value)) out = value;
}

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

bool HasKey(const SInitInfoKeyText& ref) { return ref.NameText[0] != 0; }

}  // namespace

CDialogManager::CDialogManager() : CBaseGeometryObject(1) {}

CDialogManager::~CDialogManager() { CDialogManager::Release(0); }

// ---- the file ----

HRESULT CDialogManager::Load(const wchar_t* file, unsigned long flags) {
  // This also clears the listeners and restores the default settings, so listeners have to be
  // added after loading.
  Release(0);
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"Open file xml %ls", file ? file : L"");
  zelxml::TiXmlElement* root = doc.FirstChildElementUpper("Dialogs");
  if (!root) return 1;
  std::wstring group;
  if (const wchar_t* g = root->AttributeUpper(L"Def_Text_Key")) group = g;
  // These file-wide values must be read before the dialogs, because ReadDialog copies them into
  // each message as its defaults.
  ReadInt(*root, L"Perenos", m_wrap);
  if (const wchar_t* s = root->AttributeUpper(L"PerenosString")) m_wrapString = s;
  ReadFloat(*root, L"MaxLenghtTextMislya", m_maxLength);
  ReadInt(*root, L"WidthScreen", m_widthScreen);
  ReadInt(*root, L"HeightScreen", m_heightScreen);

  ReadMoves(root, true);
  ReadMoves(root, false);
  ReadPositions(root);

  int poolSize = 0;
  for (const zelxml::TiXmlElement* dialog = root->FirstChildElementUpper("Dialog"); dialog;
       dialog = dialog->NextSiblingElementUpper("Dialog")) {
    const wchar_t* name = dialog->AttributeUpper(L"Name");
    if (!name) break;
    std::vector<SMessageInfo> steps;
    // One dialog runs at a time, so the pool is sized for the neediest one, not the sum: dialogs
    // needing 2 and 3 bubbles give 3.
    poolSize = std::max(poolSize, ReadDialog(*dialog, group.c_str(), steps));
    if (!steps.empty()) m_dialogs[name] = std::move(steps);
  }
  // Without a pool InitMislya finds no entry, and Update then drops each message it reaches.
  if (zelxml::TiXmlElement* style = root->FirstChildElementUpper("Mislya"))
    if (poolSize > 0) CreatePool(style, poolSize, uint32_t(flags));
  return 1;
}

void CDialogManager::ReadMoves(const zelxml::TiXmlElement* root, bool begin) {
  std::map<std::wstring, SMove>& moves = begin ? m_beginMoves : m_endMoves;
  SMove defaults;
  // Closing runs the other way from opening: from opaque and full size to transparent and a tenth
  // of the size.
  if (!begin) {
    defaults.alphaBegin = 1, defaults.alphaEnd = 0;
    defaults.scaleBegin = 1, defaults.scaleEnd = 0.1f;
  }
  bool read = false;
  if (const zelxml::TiXmlElement* list = root->FirstChildElementUpper(begin ? "MoveBegMessage" : "MoveEndMessage")) {
    for (const zelxml::TiXmlElement* e = list->FirstChildElementUpper("Move"); e; e = e->NextSiblingElementUpper("Move")) {
      const wchar_t* name = e->AttributeUpper(L"Name");
      if (!name) continue;
      SMove move = defaults;
      // A closing move reads only its end values, since EndMislya hands the bubble no starting
      // ones.
      if (begin) ReadFloat(*e, L"AlphaBeg", move.alphaBegin);
      ReadFloat(*e, L"AlphaEnd", move.alphaEnd);
      if (begin) ReadFloat(*e, L"ScaleBeg", move.scaleBegin);
      ReadFloat(*e, L"ScaleEnd", move.scaleEnd);
      ReadFloat(*e, L"Time", move.time);
      move.alphaBegin = Clamp01(move.alphaBegin);
      move.alphaEnd = Clamp01(move.alphaEnd);
      // Written as a negated comparison so that NaN is replaced as well as zero and negative
      // values.
      if (!(move.scaleBegin > 0)) move.scaleBegin = 0.1f;
      if (!(move.scaleEnd > 0)) move.scaleEnd = 0.1f;
      if (!(move.time > 0)) move.time = 1;
      moves[name] = move;
      read = true;
    }
  }
  // The default entry is added only when the file names no move at all. A file whose moves lack
  // that name has none, and the bubbles then fall back on the numbers built into InitMislya and
  // EndMislya.
  if (!read) moves[kDefaultMove] = defaults;
}

void CDialogManager::ReadPositions(const zelxml::TiXmlElement* root) {
  const zelxml::TiXmlElement* list = root->FirstChildElementUpper("Positions");
  if (!list) return;
  for (const zelxml::TiXmlElement* e = list->FirstChildElementUpper("Position"); e;
       e = e->NextSiblingElementUpper("Position")) {
    const wchar_t* name = e->AttributeUpper(L"Name");
    if (!name) continue;
    SPosition position;
    LoadVec3FromElement(position.position, e);
    if (const char* h = e->AttributeUpper("HOrientation")) {
      const std::string s = h;
      // Unlike tag names, these values are matched exactly: "left" in lower case counts as centre.
      position.hFlags = s == "LEFT" ? 0u : s == "RIGHT" ? 2u : 1u;
    }
    if (const char* v = e->AttributeUpper("VOrientation")) {
      const std::string s = v;
      position.vFlags = s == "TOP" ? 0u : s == "BOTTOM" ? 8u : 4u;
    }
    m_positions[name] = position;
  }
}

int CDialogManager::ReadDialog(const zelxml::TiXmlElement& dialog, const wchar_t* defaultGroup,
                               std::vector<SMessageInfo>& steps) {
  // `messages` is not reset at a closing step: Message, Click, Message, Message, Click gives 3,
  // not 2. The first bubble may still be playing its closing move, and so holding its entry, when
  // the next two open.
  int messages = 0, most = 0;
  for (const zelxml::TiXmlElement* e = dialog.FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string& kind = e->ValueStr();
    SMessageInfo step;
    if (SameNoCase(kind, "Message")) {
      const wchar_t* position = e->AttributeUpper(L"PositionName");
      const zelxml::TiXmlElement* text = e->FirstChildElementUpper("Text");
      if (!position || !text) continue;
      // A literal value wins over a key and leaves `textRef` empty, so ReLoadTexts does not touch
      // it. A keyed text is looked up now and again after a language change.
      if (const wchar_t* value = text->AttributeUpper(L"Value")) {
        step.text = value;
      } else {
        LoadInitInfoKeyText(step.textRef, text, defaultGroup);
        if (!HasKey(step.textRef)) continue;
        if (CTextManager* texts = CGlobalTextManagerGetInstance()) step.text = texts->GetText(step.textRef);
      }
      step.positionName = position;
      if (const wchar_t* s = e->AttributeUpper(L"BegMove")) step.begMove = s;
      if (const wchar_t* s = e->AttributeUpper(L"EndMove")) step.endMove = s;
      step.wrap = m_wrap;
      ReadInt(*e, L"Perenos", step.wrap);
      step.wrapString = m_wrapString;
      if (const wchar_t* s = e->AttributeUpper(L"PerenosString")) step.wrapString = s;
      step.maxLength = m_maxLength;
      ReadFloat(*e, L"MaxLenght", step.maxLength);
      ReadFloat(*e, L"SizeX", step.width);
      uint32_t dock = 0;
      if (e->AttributeUpper(L"Dock", &dock)) step.dock = dock;
      step.kind = STEP_MESSAGE;
      steps.push_back(step);
      ++messages;
      continue;
    }
    if (SameNoCase(kind, "Click")) {
      step.kind = STEP_CLICK;
    } else if (SameNoCase(kind, "Time")) {
      float wait = 0;
      // A wait that is missing, zero or negative makes no step at all.
      if (!e->AttributeUpper(L"Value", &wait) || !(wait > 0)) continue;
      step.kind = STEP_TIME;
      step.waitTime = wait;
    } else if (SameNoCase(kind, "Stop")) {
      step.kind = STEP_STOP;
    } else {
      // Not a step, but the messages before it still need their bubbles at once.
      most = std::max(most, messages);
      continue;
    }
    steps.push_back(step);
    most = std::max(most, messages);
  }
  return most;
}

void CDialogManager::CreatePool(zelxml::TiXmlElement* style, int size, uint32_t flags) {
  m_pool.resize(size_t(size));
  for (size_t i = 0; i < m_pool.size(); ++i) {
    CMislya* bubble = new CMislya();
    if (bubble->Load(style, flags) != 0) {
      ZEL_LOG_ERROR("", kSource, L"Load mislya.");
      delete bubble;
      // The entry stays with a null bubble, so users of the pool must check for null.
      continue;
    }
    m_pool[i].bubble = bubble;
  }
}

// Frees the entries at once, with no closing move and no close events. Slots held by queued steps
// are not reset here.
void CDialogManager::FreePool() {
  for (SPoolEntry& entry : m_pool) {
    entry.state = POOL_FREE;
    if (entry.bubble) entry.bubble->Stop();
  }
}

// ---- running ----

int CDialogManager::StartDialog(const wchar_t* name, const wchar_t* text, SInitInfoKeyText* textRef) {
  // Moves on before the name is looked up, so a call from a listener ends the walk in progress
  // even when the name is unknown.
  ++m_generation;
  m_active = 0;
  m_overrideText.clear();
  m_overrideRef = SInitInfoKeyText();
  // An unknown name leaves no text behind for the next dialog.
  const auto found = name ? m_dialogs.find(name) : m_dialogs.end();
  if (found == m_dialogs.end()) return 0;
  // The reference counts only together with a text; on its own it is ignored.
  if (text) {
    m_overrideText = text;
    if (textRef) m_overrideRef = *textRef;
  }
  m_runningName = name;
  // The queue is a copy, because running a dialog erases and changes steps, while the stored
  // dialog must stay whole for the next start.
  m_queue = found->second;
  for (SMessageInfo& step : m_queue) {
    step.slot = -1;
    step.elapsed = 0;
  }
  FreePool();
  m_active = 1;
  // A copy, since a listener may start another dialog and so change the running name during the
  // event.
  std::wstring payload = m_runningName;
  OnCalculateEvent(EVENT_START, &payload);
  // Permits to pass Stop steps do not carry over from before, including any given during the start
  // event.
  m_releaseCount = 0;
  return 1;
}

// Sends neither close nor end events. The generation moves on so that a walk which called the
// listener gives up.
void CDialogManager::Stop() {
  ++m_generation;
  m_active = 0;
  FreePool();
  m_releaseCount = 0;
}

void CDialogManager::LayOut(SMessageInfo& step, SPoolEntry& entry, const SPosition& position, const std::wstring& text) {
  // Kept so that ReInit can dock the bubble again.
  entry.dock = step.dock;
  entry.bubble->SetDock(step.dock, m_widthScreen, m_heightScreen);
  entry.bubble->GenMislya(2, text.c_str(), position.hFlags, position.vFlags, step.wrap, step.wrapString.c_str(),
                          step.maxLength, step.width);
  entry.bubble->SetPosition3D(position.position);
}

void CDialogManager::InitMislya(SMessageInfo& step) {
  size_t index = 0;
  while (index < m_pool.size() && (m_pool[index].state != POOL_FREE || !m_pool[index].bubble)) ++index;
  // Both early returns leave the slot at -1, which tells Update to drop the step.
  if (index == m_pool.size()) return;
  const auto position = m_positions.find(step.positionName);
  if (position == m_positions.end()) return;
  SPoolEntry& entry = m_pool[index];
  step.overrideRef = SInitInfoKeyText();
  step.overrideText.clear();
  step.usedOverride = false;
  // The start's text is used up by the first message that really opens. One that found no entry or
  // position has returned already, so the text waits for the next message. An empty text replaces
  // nothing.
  if (!m_overrideText.empty()) {
    step.overrideText = m_overrideText;
    step.overrideRef = m_overrideRef;
    step.usedOverride = true;
    m_overrideText.clear();
    LayOut(step, entry, position->second, step.overrideText);
  } else {
    LayOut(step, entry, position->second, step.text);
  }
  auto move = m_beginMoves.find(step.begMove);
  // The move is looked for by name, then as the default entry, and then comes a built-in one of
  // 0.25 that grows from 0.1 to 1 while fading in.
  if (move == m_beginMoves.end()) move = m_beginMoves.find(kDefaultMove);
  if (move != m_beginMoves.end()) {
    const SMove& m = move->second;
    entry.bubble->StartMislya(m.time, m.scaleBegin, m.scaleEnd, m.alphaBegin, m.alphaEnd, m.alphaBegin, m.alphaEnd);
  } else {
    entry.bubble->StartMislya(0.25f, 0.1f, 1, 0, 1, 0, 1);
  }
  // State and slot are set before the event goes out. If a listener stops the dialog, FreePool
  // frees this entry; setting the state afterwards would mark it in use again.
  entry.state = POOL_IN_USE;
  step.slot = int32_t(index);
  SendPair(EVENT_OPEN, step);
}

void CDialogManager::EndMislya(SMessageInfo& step) {
  if (step.slot < 0 || size_t(step.slot) >= m_pool.size() || !m_pool[size_t(step.slot)].bubble) return;
  SPoolEntry& entry = m_pool[size_t(step.slot)];
  auto move = m_endMoves.find(step.endMove);
  if (move == m_endMoves.end()) move = m_endMoves.find(kDefaultMove);
  if (move != m_endMoves.end())
    entry.bubble->EndMislya(move->second.time, move->second.scaleEnd, move->second.alphaEnd, move->second.alphaEnd);
  else
    entry.bubble->EndMislya(0.25f, 0.1f, 0, 0);
  // The entry is not free yet: Update releases it once the bubble reports that it is no longer
  // active, so a new message cannot take it in mid-move.
  entry.state = POOL_CLOSING;
  step.overrideRef = SInitInfoKeyText();
  SendPair(EVENT_CLOSE, step);
}

void CDialogManager::SendPair(uint32_t code, const SMessageInfo& step) {
  std::pair<std::wstring, std::wstring> payload(step.positionName, m_runningName);
  OnCalculateEvent(code, &payload);
}

bool CDialogManager::CloseBefore(size_t index, uint64_t generation) {
  for (size_t i = 0; i < index && i < m_queue.size(); ++i) {
    if (m_queue[i].kind != STEP_MESSAGE || m_queue[i].slot < 0) continue;
    // Works on a copy, because a listener hearing the close event may replace or clear the queue,
    // and a reference into it would dangle.
    SMessageInfo step = m_queue[i];
    EndMislya(step);
    if (m_generation != generation) return false;
  }
  // With two messages, a click and a third message queued and `index` 2, both messages are closed
  // and only the third is left.
  m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(std::min(index + 1, m_queue.size())));
  return true;
}

HRESULT CDialogManager::Update(float frameTime, CMouseCursor* cursor) {
  // Listeners run in the middle of the walk and may start, stop or release. Comparing against this
  // value after each such call shows whether the queue still belongs to the walk.
  const uint64_t generation = m_generation;
  if (m_active) {
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    bool click = mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED);
    int messages = 0;
    bool ours = true;
    size_t i = 0;
    // Opens messages up to the first closing step and stops there, so one call passes at most one
    // closing step and the messages behind it open on the next call.
    while (ours && i < m_queue.size()) {
      SMessageInfo& step = m_queue[i];
      if (step.kind == STEP_MESSAGE) {
        if (step.slot < 0) {
          // Opened on a copy and written back only when the generation is unchanged, because the
          // open event can replace the queue under `step`.
          SMessageInfo opened = step;
          InitMislya(opened);
          if (m_generation != generation) {
            ours = false;
            break;
          }
          m_queue[i] = std::move(opened);
        }
        SMessageInfo& message = m_queue[i];
        if (message.slot < 0) {
          // A message that got no bubble is dropped. `i` stays, as the next step has moved into
          // its place.
          m_queue.erase(m_queue.begin() + std::ptrdiff_t(i));
          continue;
        }
        // While the first message's bubble does not report itself open, the click is discarded, so
        // it cannot dismiss text that is still appearing. Later messages are not checked.
        if (messages == 0 && !m_pool[size_t(message.slot)].bubble->IsOpenMislya()) click = false;
        ++messages;
        ++i;
      } else if (step.kind == STEP_CLICK) {
        if (click) ours = CloseBefore(i, generation);
        break;
      } else if (step.kind == STEP_TIME) {
        // Time counts from the call that opens the messages before it. With a wait of 2 and frames
        // of 0.5, the fourth call closes them; an accepted click does so sooner.
        step.elapsed += frameTime;
        if (step.elapsed >= step.waitTime || click) ours = CloseBefore(i, generation);
        break;
      } else if (step.kind == STEP_STOP) {
        if (m_releaseCount > 0) {
          // Permits add up, so two NextMessage calls pass two Stop steps, on separate updates. The
          // count drops before the listeners run: a dialog started by one of them resets it to 0,
          // and a later decrement would make it -1.
          --m_releaseCount;
          ours = CloseBefore(i, generation);
        }
        break;
      } else {
        m_queue.erase(m_queue.begin() + std::ptrdiff_t(i));
      }
    }
    if (ours && m_active && m_queue.empty()) {
      // Cleared before the event so that a listener can start the next dialog from it; clearing it
      // afterwards would switch that dialog off.
      m_active = 0;
      std::wstring payload = m_runningName;
      OnCalculateEvent(EVENT_END, &payload);
    }
  }
  // Runs without an active dialog too, so that closing moves can finish and free their entries.
  for (SPoolEntry& entry : m_pool) {
    if (entry.state == POOL_FREE || !entry.bubble) continue;
    entry.bubble->Update(frameTime, cursor);
    if (entry.state == POOL_CLOSING && !entry.bubble->IsActiveMislya()) entry.state = POOL_FREE;
  }
  return 0;
}

// ---- listeners ----

void CDialogManager::PushListEvent(CBaseObject* listener) {
  if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
  m_listeners.push_back(listener);
}

void CDialogManager::EraseListEvent(CBaseObject* listener) {
  const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (found != m_listeners.end()) m_listeners.erase(found);
}

void CDialogManager::OnCalculateEvent(unsigned long code, void* payload) {
  // A copy: a listener may leave the list, or add another, while it hears the event.
  const std::vector<CBaseObject*> listeners = m_listeners;
  // The live list is checked before each call, because listeners are not owned and one erased
  // during this event may already be destroyed. One added meanwhile waits for the next event.
  for (CBaseObject* listener : listeners)
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
      listener->OnEvent(uint32_t(code), payload);
}

// ---- texts, resources, drawing ----

void CDialogManager::ReLoadTexts() {
  CTextManager* texts = CGlobalTextManagerGetInstance();
  if (texts) {
    // The stored dialogs and the running queue hold separate copies of the texts, so both are
    // refreshed.
    for (auto& dialog : m_dialogs)
      for (SMessageInfo& step : dialog.second)
        if (HasKey(step.textRef)) step.text = texts->GetText(step.textRef);
    for (SMessageInfo& step : m_queue)
      if (HasKey(step.textRef)) step.text = texts->GetText(step.textRef);
  }
  for (SMessageInfo& step : m_queue) {
    if (step.kind != STEP_MESSAGE || step.slot < 0 || size_t(step.slot) >= m_pool.size()) continue;
    SPoolEntry& entry = m_pool[size_t(step.slot)];
    const auto position = m_positions.find(step.positionName);
    if (!entry.bubble || position == m_positions.end()) continue;
    std::wstring text = step.text;
    // The start's reference comes first, as it can be translated again; then the start's plain
    // text, then the message's own. Bubbles already closing have left the queue and keep their old
    // text.
    if (texts && HasKey(step.overrideRef))
      text = texts->GetText(step.overrideRef);
    else if (step.usedOverride)
      text = step.overrideText;
    LayOut(step, entry, position->second, text);
  }
}

int CDialogManager::Load(uint32_t flags) {
  for (SPoolEntry& entry : m_pool)
    if (entry.bubble) entry.bubble->Load(flags);
  return 1;
}

int CDialogManager::UnLoad(uint32_t flags) {
  for (SPoolEntry& entry : m_pool)
    if (entry.bubble) entry.bubble->UnLoad(flags);
  return 1;
}

HRESULT CDialogManager::Render() {
  // Closing bubbles are drawn too, so their closing move stays visible.
  for (SPoolEntry& entry : m_pool)
    if (entry.bubble && entry.state != POOL_FREE) entry.bubble->Render();
  return 0;
}

HRESULT CDialogManager::ReInit() {
  for (size_t i = 0; i < m_pool.size(); ++i) {
    CMislya* bubble = m_pool[i].bubble;
    if (!bubble) continue;
    bubble->SetDock(m_pool[i].dock, m_widthScreen, m_heightScreen);
    // A failure is only logged, and the remaining bubbles are still handled.
    if (FAILED(bubble->ReInit())) ZEL_LOG_ERROR("", kSource, L"ReInit CDialogManager mislya number = %i", int(i));
  }
  UpdateTempMatrix();
  return 0;
}

HRESULT CDialogManager::Release(int flags) {
  // Makes a walk that is under way stop before it touches the queue or the pool cleared below.
  ++m_generation;
  m_active = 0;
  m_positions.clear();
  m_dialogs.clear();
  m_beginMoves.clear();
  m_endMoves.clear();
  // The queue's steps name pool entries: they go with the pool.
  m_queue.clear();
  // Bubbles are deleted without close events. The pool is their only owner.
  for (SPoolEntry& entry : m_pool) {
    if (entry.bubble) {
      entry.bubble->Release(flags);
      delete entry.bubble;
    }
  }
  m_pool.clear();
  m_listeners.clear();
  m_releaseCount = 0;
  m_overrideText.clear();
  m_overrideRef = SInitInfoKeyText();
  // The same defaults as in the class, so that a setting absent from the next file does not keep
  // the previous file's value.
  m_wrap = 0;
  m_wrapString.clear();
  m_maxLength = 400;
  m_widthScreen = 1024;
  m_heightScreen = 768;
  return 0;
}

}  // namespace zelgame
