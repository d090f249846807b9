/*
 * Keeps the open windows sorted so that one vector serves both passes: Update walks it from the
 * back, handing the cursor down until a window takes it, and Render walks it from the front.
 * PushTop and PushBottom share Insert and differ just in the rule that picks the order number. A
 * layer-16 window that finds another one open waits in m_queue until Update moves it into the
 * list. Calls into a window can change the list while it is being walked, so Update and Remove
 * look a window up by pointer before erasing it.
 */
#include "interface/WindowStack.h"

#include <algorithm>

#include "core/InputKeyboardWinPC.h"
#include "interface/WSBase.h"

namespace {

const int32_t kExclusiveLayer = 16;
const float kDepthStep = 75.0f;

int32_t MaxRule(int32_t accumulated, int32_t order) { return std::max(accumulated, order); }
int32_t MinRule(int32_t accumulated, int32_t order) { return std::min(accumulated, order); }

enum class EUpdateKind { Always, WhenAnswered3, TakesMouse, Exclusive, Never };

// The layer is matched as one exact number, not as a set of bits: 3 does not mean layers 1 and 2
// together but falls to Never.
EUpdateKind KindOf(int32_t layer) {
  switch (layer) {
    case 0:
      return EUpdateKind::Always;
    case 1:
    case 2:
    case 64:
    case 256:
      return EUpdateKind::WhenAnswered3;
    case 4:
    case 8:
    case 32:
    case 128:
      return EUpdateKind::TakesMouse;
    case kExclusiveLayer:
      return EUpdateKind::Exclusive;
    default:
      return EUpdateKind::Never;
  }
}

}  // namespace

CWindowStack* CWindowStack::GetInstance() {
  static CWindowStack stack;
  return &stack;
}

void CWindowStack::PushTop(Interface::CWSBase* window) { Insert(window, &MaxRule); }

void CWindowStack::PushBottom(Interface::CWSBase* window) { Insert(window, &MinRule); }

bool CWindowStack::Contains(const Interface::CWSBase* window) const {
  return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

bool CWindowStack::HasLayer16() const {
  for (const Interface::CWSBase* w : m_windows)
    if (w->GetLayer() == kExclusiveLayer) return true;
  return false;
}

// Every depth is written again because one insertion can shift all the windows above it: indexes
// 0, 1 and 2 stand at 0, 75 and 150. Erasing alone does not come here, so the remaining windows
// keep their old depths, still in rising order, until the next sort.
void CWindowStack::SortAndPlace() {
  std::stable_sort(m_windows.begin(), m_windows.end(), &CWindowStack::LessByLayer);
  for (size_t i = 0; i < m_windows.size(); ++i) m_windows[i]->SetPositionY3D(kDepthStep * float(i));
}

void CWindowStack::Insert(Interface::CWSBase* window, OrderRule rule) {
  if (!window || !rule) return;
  Interface::CWSBase* previousTop = m_windows.empty() ? nullptr : m_windows.back();
  // Taking the window out first keeps it in the list once, leaves its old order out of the count
  // below, and stops an open layer-16 window from meeting itself in the HasLayer16 test and being
  // queued.
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  // Starting from 0 keeps tops positive and bottoms negative. With orders -1 and 2 in the layer,
  // MaxRule ends at 2 and the window gets 3, while MinRule ends at -1 and the window gets -2.
  int32_t accumulated = 0;
  for (const Interface::CWSBase* w : m_windows)
    if (w->GetLayer() == window->GetLayer()) accumulated = rule(accumulated, w->GetOrder());
  window->SetOrder(rule == &MinRule ? accumulated - 1 : accumulated + 1);
  if (window->GetLayer() == kExclusiveLayer && HasLayer16()) {
    if (std::find(m_queue.begin(), m_queue.end(), window) == m_queue.end()) m_queue.push_back(window);
    return;
  }
  m_windows.push_back(window);
  SortAndPlace();
  window->Show(previousTop);
}

void CWindowStack::Remove(Interface::CWSBase* window) {
  auto at = std::find(m_windows.begin(), m_windows.end(), window);
  if (at == m_windows.end()) return;
  window->Hide();
  // Hide may have changed the list (a window closing others): look the window up again.
  at = std::find(m_windows.begin(), m_windows.end(), window);
  if (at != m_windows.end()) m_windows.erase(at);
}

int32_t CWindowStack::Update(int32_t state, float seconds, zelgame::CMouseCursor* cursor) {
  int32_t result = 0;
  bool closeAnswered = false;
  bool exclusiveMet = false;
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  const int n = int(m_windows.size());
  for (int position = n - 1; position >= 0; --position) {
    // Windows opened or closed by a visited window shift the rest: read the list afresh.
    if (position >= int(m_windows.size())) continue;
    Interface::CWSBase* w = m_windows[position];
    const int32_t layer = w->GetLayer();
    const bool shown = w->IsShownInState(state);
    if (layer != 0 && !shown) continue;

    bool takesMouse = false;
    switch (KindOf(layer)) {
      case EUpdateKind::Always:
        w->Update(seconds, shown ? cursor : nullptr);
        takesMouse = shown;
        break;
      case EUpdateKind::WhenAnswered3:
        takesMouse = w->Update(seconds, cursor) == 3;
        break;
      case EUpdateKind::TakesMouse:
        w->Update(seconds, cursor);
        takesMouse = true;
        break;
      case EUpdateKind::Exclusive:
        // The walk comes from the top, so the first layer-16 window met is the topmost one shown
        // in this state.
        if (!exclusiveMet) {
          exclusiveMet = true;
          w->Update(seconds, cursor);
          takesMouse = true;
        }
        break;
      case EUpdateKind::Never:
        break;
    }
    if (takesMouse) {
      result = 3;
      cursor = nullptr;
    }

    Interface::CWSBase* current = w;
    if (!w->GetVisible()) {
      auto at = std::find(m_windows.begin(), m_windows.end(), w);
      if (at != m_windows.end()) m_windows.erase(at);
      // This is tested after the erase, so the window just dropped no longer counts as the open
      // layer-16 window.
      if (!HasLayer16() && !m_queue.empty()) {
        Interface::CWSBase* queued = m_queue.front();
        m_windows.push_back(queued);
        SortAndPlace();
        queued->Show(nullptr);
        m_queue.erase(m_queue.begin());
        // The promoted window stands in for the dropped one, so the close key below goes to it.
        current = queued;
      }
    }

    if (!closeAnswered && keyboard && keyboard->IsVKey(kCloseKey, 1)) closeAnswered = current->RequestClose();
  }
  return result;
}

int32_t CWindowStack::Render(int32_t state) {
  int32_t remaining = 0;
  for (const Interface::CWSBase* w : m_windows)
    if (w->GetLayer() == kExclusiveLayer && w->IsShownInState(state)) ++remaining;
  int32_t status = 0;
  for (size_t i = 0; i < m_windows.size(); ++i) {
    Interface::CWSBase* w = m_windows[i];
    if (!w->IsShownInState(state) || !w->GetVisible()) continue;
    // Counting down from the number shown leaves just the last, topmost one to draw: with two
    // visible, the first brings the count to 1 and is skipped, the second brings it to 0.
    if (w->GetLayer() == kExclusiveLayer && --remaining != 0) continue;
    status = w->Render();
  }
  return status;
}

bool CWindowStack::LessByLayer(const Interface::CWSBase* a, const Interface::CWSBase* b) {
  if (a->GetLayer() != b->GetLayer()) return a->GetLayer() < b->GetLayer();
  return a->GetOrder() < b->GetOrder();
}

void CWindowStack::Clear() {
  // Swapping with an empty vector also gives up the storage; the windows are neither hidden nor
  // deleted.
  std::vector<Interface::CWSBase*>().swap(m_windows);
  std::vector<Interface::CWSBase*>().swap(m_queue);
}
